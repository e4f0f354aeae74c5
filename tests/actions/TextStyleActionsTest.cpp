// The text style actions on a real editor: toggles and their state, reuse of equal styles,
// protected styles, sizes, the advanced font with mixed values, and the colour actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/ColorActions.h"
#include "actions/ColorPalette.h"
#include "actions/ControlPanel.h"
#include "actions/LanguageRegistration.h"
#include "actions/Localization.h"
#include "actions/TextStyleActions.h"
#include "editing/EditScript.h"
#include "editing/EditingTestSupport.h"
#include "model/PGStyle.h"
#include "support/FakeActionTargets.h"
#include "support/FakeUiServices.h"

namespace pagora {
namespace {

// The fake services with the forms these actions open.
class TStyleUi : public test::FakeUiServices {
public:
  // Tells both font answers apart: FontForm edits the model through Edit only when AcceptForm is
  // set, and returns AcceptForm either way.
  bool AcceptForm = false;
  TPGFontFormModel Shown;  // as the form was filled
  std::function<void(TPGFontFormModel&)> Edit;
  // PickerAccept and PickerColor answer the colour picker and the colour dialog alike, so one test
  // can switch between them by changing only the action's UserInterface.
  bool PickerAccept = false;
  TColor PickerColor = clNone;
  TPGColorPickerModel PickerShown;
  TColor DialogPreset = clNone;

  std::function<void(TFontInfo&)> EditFont;  // the standard dialog's answer; unset: Cancel
  TFontInfo ShownFont;
  // Copies the font before EditFont can change it, so ShownFont holds what the action offered.
  // With EditFont unset the font is left alone and false is returned, as a Cancel would.
  bool FontDialog(TFontInfo& font) override {
    ShownFont.Assign(font);
    if (!EditFont) return false;
    EditFont(font);
    return true;
  }
  // Shown is copied before Edit runs, so its Valid set tells which properties the action found
  // equal across the selection rather than what the test answered.
  bool FontForm(TPGFontFormModel& model) override {
    Shown = model;
    if (AcceptForm && Edit) Edit(model);
    return AcceptForm;
  }
  // model.Chosen is set even when the picker is declined; only the returned value decides whether
  // the action uses it.
  bool ColorPicker(TPGColorPickerModel& model) override {
    PickerShown = model;
    model.Chosen = PickerColor;
    return PickerAccept;
  }
  // DialogPreset keeps the colour the action opened the dialog with; the colour is overwritten
  // before the answer is returned.
  bool ColorDialog(TColor& color) override {
    DialogPreset = color;
    color = PickerColor;
    return PickerAccept;
  }
};

// Installs TStyleUi as the UI services and makes the fixture's editor the only target; the
// destructor removes the services before resetting settings, so no later test sees this fixture's
// fake.
class TextStyleActions : public testing::Test {
protected:
  TextStyleActions() {
    ResetActionSettings();
    RegisterLanguages();
    SelectLanguage("English (US)");
    SetUiServices(&ui);
    targets.List = {&f.editor};
  }
  ~TextStyleActions() override {
    SetUiServices(nullptr);
    ResetActionSettings();
  }
  // The script, when given, runs first and must succeed. Then Update and Execute run in the order
  // the idle pass and a click would, because an action's state is computed in Update.
  void Run(TpgCustomAction& action, const char* script = nullptr) {
    if (script) {
      ASSERT_TRUE(RunEditScript(f.editor, script).Ok);
    }
    action.Update(targets);
    ASSERT_TRUE(action.Execute(targets));
  }
  // Resolves an item index to its text style through the item's StyleNo, so checks see the style
  // after the action, whichever style number it chose.
  [[nodiscard]] const TFontInfo& StyleOf(int item) { return f.sheet.TextStyles[f.Data().ItemAt(item).StyleNo]; }

  test::TEditorFixture f;
  TStyleUi ui;
  test::FakeActionTargets targets;
  TPGActionList list;
};

TEST_F(TextStyleActions, BoldFollowsTheCaretStyleAndReusesEqualStyles) {
  f.Load({"0:abcdef"});
  auto& bold = list.Add<TpgActionFontBold>();
  const int styles = f.sheet.TextStyles.Count();
  // Offsets count from 1 and sit before characters: 3 to 5 covers "cd", which is split into its
  // own item.
  Run(bold, "select 0 3 0 5");
  EXPECT_EQ(f.Describe(), "0:ab|1:cd|0:ef") << "the fixture's bold style is found, not added";
  bold.Update(targets);
  EXPECT_TRUE(bold.Checked());
  // The selection still covers the bold "cd", so bold is checked and a second run removes it; the
  // three items merge back into one with no style added.
  Run(bold);
  EXPECT_EQ(f.Describe(), "0:abcdef");
  EXPECT_EQ(f.sheet.TextStyles.Count(), styles);
  // Italic twice: one style added, then found.
  auto& italic = list.Add<TpgActionFontItalic>();
  std::vector<int> added;
  // Records the index of each style added, taking the newest to be the last one in the list; an
  // added style must not be a standard one.
  ActionEvents().OnAddStyle = [&](TpgAction&, TCustomPGInfo& s) {
    added.push_back(f.sheet.TextStyles.Count() - 1);
    EXPECT_FALSE(s.Standard);
  };
  Run(italic, "select 0 2 0 4");
  Run(italic, "select 0 1 0 7");
  Run(italic, "select 0 1 0 7");
  EXPECT_EQ(added.size(), 1u);
  EXPECT_EQ(f.sheet.TextStyles.Count(), styles + 1);
}

// The caret end of the selection decides: in plain text bold is applied to all of it, in bold text
// it is removed from all of it.
TEST_F(TextStyleActions, AMixedSelectionTakesTheChangeTheCaretStyleCalls) {
  f.Load({"0:ab|1:cd"});
  auto& bold = list.Add<TpgActionFontBold>();
  Run(bold, "select 1 3 0 1");  // the caret in plain text: everything becomes bold
  EXPECT_EQ(f.Describe(), "1:abcd");
  // After the first run the two items have merged into one bold "abcd", so offsets 1 to 5 select
  // all of it with the caret in bold.
  Run(bold, "select 0 1 0 5");
  EXPECT_EQ(f.Describe(), "0:abcd");
  ASSERT_TRUE(f.Data().Undo());
  EXPECT_EQ(f.Describe(), "1:abcd");
}

TEST_F(TextStyleActions, ProtectedStylesStayAsTheyAre) {
  // Protection is set before loading, so the middle item keeps style kUnicode while the items on
  // both sides of it are underlined.
  f.sheet.TextStyles[test::kUnicode].Protection.Include(pgprStyleProtect);
  f.Load({"0:ab|2:cd|0:ef"});
  auto& underline = list.Add<TpgActionFontUnderline>();
  Run(underline, "select 0 1 2 3");
  EXPECT_TRUE(StyleOf(0).Style.Contains(fsUnderline));
  EXPECT_EQ(f.Data().ItemAt(1).StyleNo, test::kUnicode);
  EXPECT_TRUE(StyleOf(2).Style.Contains(fsUnderline));
}

TEST_F(TextStyleActions, TogglesAreCheckedByTheActiveStyleAndDisabledWithoutASheet) {
  f.Load({"0:ab|1:cd"});
  auto& bold = list.Add<TpgActionFontBold>();
  auto& rtl = list.Add<TpgActionTextRTL>();
  (void)RunEditScript(f.editor, "caret 1 2");
  bold.Update(targets);
  rtl.Update(targets);
  EXPECT_TRUE(bold.Enabled());
  EXPECT_TRUE(bold.Checked());
  EXPECT_FALSE(rtl.Checked());
  Run(rtl, "select 1 1 1 3");
  rtl.Update(targets);
  EXPECT_TRUE(rtl.Checked());
  EXPECT_EQ(StyleOf(1).BiDiMode, pgbdRightToLeft);
  // Without a style sheet both the enabled and the checked state fall back to false.
  f.editor.SetStyle(nullptr);
  bold.Update(targets);
  EXPECT_FALSE(bold.Enabled());
  EXPECT_FALSE(bold.Checked());
}

// Each case passes its size, percent and limit to its rule. 10 grows by 10 % to 11 and 15 to 16,
// yet 3 and 5 still gain a whole point; 3 shrinks to 2; 10 shrunk by 60 % lands exactly on the
// limit 4; 2 shrunk by 90 % stops at the limit 1.
TEST(FontSizes, GrowAndShrinkRoundAndKeepTheirLimits) {
  struct Case {
    int size, expected;
    int (*rule)(int, int, int);
    int percent, limit;
  };
  const Case cases[] = {
      {100, 100, GrownFontSize, 10, 100}, {5, 6, GrownFontSize, 10, 100},   {3, 4, GrownFontSize, 10, 100},
      {10, 11, GrownFontSize, 10, 100},   {15, 16, GrownFontSize, 10, 100}, {-8, -9, GrownFontSize, 10, 100},
      {1, 1, ShrunkFontSize, 10, 1},      {10, 9, ShrunkFontSize, 10, 1},   {3, 2, ShrunkFontSize, 10, 1},
      {10, 4, ShrunkFontSize, 60, 4},     {2, 1, ShrunkFontSize, 90, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.rule(c.size, c.percent, c.limit), c.expected) << c.size << " at " << c.percent;
  // Limits hold on the magnitude: -100 at a limit of 100 does not move, and a negative size keeps
  // its sign.
  EXPECT_EQ(GrownByOnePoint(99, 100), 100);
  EXPECT_EQ(GrownByOnePoint(100, 100), 100);
  EXPECT_EQ(GrownByOnePoint(-100, 100), -100);
  EXPECT_EQ(ShrunkByOnePoint(2, 1), 1);
  EXPECT_EQ(ShrunkByOnePoint(1, 1), 1);
  EXPECT_EQ(ShrunkByOnePoint(-1, 1), -1);
}

// The bold style is set to 14 points so that size and bold differ across the selection and are
// shown as mixed, while font name and italic agree.
TEST_F(TextStyleActions, TheAdvancedFontShowsMixedValuesAndChangesOnlyWhatTheFormDetermines) {
  f.sheet.TextStyles[test::kBold].Size = 14;
  f.Load({"0:plain |1:bold"});
  auto& font = list.Add<TpgActionFontEx>();
  ui.AcceptForm = true;
  // Valid is replaced by size alone, so the action must leave bold and every other property of
  // each item as it was.
  ui.Edit = [](TPGFontFormModel& m) {
    m.Valid = TPGFontExProperties{pgfeSize};
    m.Size = 20;
  };
  Run(font, "select 0 1 1 5");
  EXPECT_FALSE(ui.Shown.Valid.Contains(pgfeSize));
  EXPECT_FALSE(ui.Shown.Valid.Contains(pgfeBold));
  EXPECT_TRUE(ui.Shown.Valid.Contains(pgfeFontName));
  EXPECT_TRUE(ui.Shown.Valid.Contains(pgfeItalic));
  EXPECT_EQ(ui.Shown.SampleText, "plain bold");
  EXPECT_EQ(StyleOf(0).Size, 20);
  EXPECT_EQ(StyleOf(1).Size, 20);
  EXPECT_FALSE(StyleOf(0).Style.Contains(fsBold));
  EXPECT_TRUE(StyleOf(1).Style.Contains(fsBold));
  // Cancelled: nothing changes.
  ui.AcceptForm = false;
  const std::string before = f.Describe();
  Run(font);
  EXPECT_EQ(f.Describe(), before);
}

TEST_F(TextStyleActions, FontDialogsChangeOnlyWhatTheUserChanged) {
  f.sheet.TextStyles[test::kBold].Size = 14;
  f.sheet.TextStyles[test::kBold].FontName = "Courier New";
  f.Load({"0:plain |1:bold"});
  auto& fonts = list.Add<TpgActionFonts>();
  auto& fontEx = list.Add<TpgActionFontEx>();
  const struct {
    const char* Name;
    TpgActionFonts* Action;
    std::function<void(TStyleUi&)> Answer;
    bool Changes;
  } cases[] = {
      {"standard dialog, OK at once", &fonts, [](TStyleUi& u) { u.EditFont = [](TFontInfo&) {}; }, false},
      {"standard dialog, italic", &fonts,
       [](TStyleUi& u) { u.EditFont = [](TFontInfo& font) { font.Style.Include(fsItalic); }; }, true},
      {"font form, OK at once", &fontEx,
       [](TStyleUi& u) {
         u.AcceptForm = true;
         u.Edit = [](TPGFontFormModel&) {};
       },
       false},
      {"font form, italic", &fontEx,
       [](TStyleUi& u) {
         u.AcceptForm = true;
         u.Edit = [](TPGFontFormModel& m) { m.Style.Include(fsItalic); };
       },
       true},
  };
  // Each case clears the previous answers first, so a lambda set by one case cannot answer the
  // next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ui.EditFont = nullptr;
    ui.AcceptForm = false;
    ui.Edit = nullptr;
    c.Answer(ui);
    // The selection runs backwards, so the caret ends at offset 1 of the plain item and the dialog
    // is filled from its style.
    ASSERT_TRUE(RunEditScript(f.editor, "select 1 5 0 1").Ok);  // the caret in the plain word
    const std::string before = f.Describe();
    // Recorded so that a case which changes nothing can also prove that no undo step was added.
    const bool couldUndo = f.editor.UndoAvailable();
    Run(*c.Action);
    if (c.Action == &fonts) {
      EXPECT_EQ(ui.ShownFont.FontName, "Arial") << "the caret's font is shown";
    }
    if (!c.Changes) {
      EXPECT_EQ(f.Describe(), before);
      EXPECT_EQ(f.editor.UndoAvailable(), couldUndo) << "no step to undo";
      continue;
    }
    // Each font keeps its name, size and weight; only italic was added.
    EXPECT_EQ(StyleOf(0).FontName, "Arial");
    EXPECT_EQ(StyleOf(1).FontName, "Courier New");
    EXPECT_EQ(StyleOf(1).Size, 14);
    EXPECT_FALSE(StyleOf(0).Style.Contains(fsBold));
    EXPECT_TRUE(StyleOf(1).Style.Contains(fsBold));
    EXPECT_TRUE(StyleOf(0).Style.Contains(fsItalic));
    EXPECT_TRUE(StyleOf(1).Style.Contains(fsItalic));
    // Undoing each changing case restores the document, so every case starts from the same items.
    ASSERT_TRUE(RunEditScript(f.editor, "undo").Ok);
    EXPECT_EQ(f.Describe(), before);
  }
}

TEST_F(TextStyleActions, ColourActionsApplyNameTheirColourAndChooseThroughPickerOrDialog) {
  // A link background with an equal hover background, to check that changing one also changes the
  // other.
  f.sheet.TextStyles[test::kLink].BackColor = 0x00FF00;
  f.sheet.TextStyles[test::kLink].HoverBackColor = 0x00FF00;
  f.Load({"0:ab|8:link"});
  auto& color = list.Add<TpgActionFontColor>();
  color.UserInterface = pgacNone;
  color.SetColor(0x563412);  // red 18, green 52, blue 86
  // Only the part of the hint before the separator is compared.
  EXPECT_EQ(color.Hint().substr(0, color.Hint().find('|')), "Text Color (RGB(18,52,86))");
  color.SetColor(ColorPalette()[1].Color);
  EXPECT_NE(color.Hint().find("(Brown)|"), std::string::npos) << color.Hint();
  // With UserInterface set to pgacNone the action applies its own colour without opening anything.
  Run(color, "select 0 1 0 3");
  EXPECT_EQ(StyleOf(0).Color, ColorPalette()[1].Color);

  auto& back = list.Add<TpgActionFontBackColor>();
  ui.PickerAccept = true;
  ui.PickerColor = 0x0000FF;
  Run(back, "select 1 1 1 5");
  // The picker was opened with no default colour and with the link's current background.
  EXPECT_EQ(ui.PickerShown.DefaultColor, clNone);
  EXPECT_EQ(ui.PickerShown.Current, TColor{0x00FF00});
  EXPECT_EQ(StyleOf(1).BackColor, TColor{0x0000FF});
  EXPECT_EQ(StyleOf(1).HoverBackColor, TColor{0x0000FF}) << "a link keeps its hover background with it";

  // The dialog is declined, so the plain text keeps no background; the preset shows what the
  // dialog was offered.
  back.UserInterface = pgacColorDialog;
  ui.PickerAccept = false;
  Run(back, "select 0 1 0 3");
  EXPECT_EQ(ui.DialogPreset, TColor{0x00FFFF}) << "yellow when the text has no background";
  EXPECT_EQ(StyleOf(0).BackColor, clNone);
}

}  // namespace
}  // namespace pagora
