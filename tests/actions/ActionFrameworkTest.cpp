// The action framework: which editor an action works on, the base enabling rule, the idle
// update and execution, localization, the shared settings, and the context menu's entries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actions/Action.h"
#include "actions/ControlPanel.h"
#include "actions/LanguageRegistration.h"
#include "actions/Localization.h"
#include "actions/PopupMenu.h"
#include "editing/PagoraEdit.h"
#include "model/PictureItems.h"
#include "platform/PagoraError.h"
#include "support/FakeActionTargets.h"
#include "support/FakeHost.h"

namespace pagora {
namespace {

// An action that records the editor it ran on.
class TTestAction : public TpgAction {
public:
  // The class name is a constructor argument, so one test class can stand in for any action class
  // the context menu looks up by name; the pointer is kept as given, so it must outlive the
  // action, as string literals do.
  explicit TTestAction(TPGActionList* owner, const char* className = "TTestAction")
      : TpgAction(owner), className_(className) {}
  [[nodiscard]] const char* ClassName() const override { return className_; }
  // Records whatever GetControl picks for the target; for an in-place cell editor the test below
  // expects the root editor, not the cell.
  void ExecuteTarget(TCustomPagora* target) override { ranOn = GetControl(target); }
  // Stays nullptr until the action really runs, which lets a test tell an action that never
  // executed from one that did.
  TCustomPagoraEdit* ranOn = nullptr;

private:
  const char* className_;
};

// An editor with a cell editor inside it, as a table being edited has.
class TRootEditor;
// A cell editor that only reports its host: HostEditor is how the framework climbs from the cell
// to the editor that owns it.
class TCellEditor : public TCustomPagoraEdit {
public:
  explicit TCellEditor(TRootEditor& root) : root_(root) {}
  [[nodiscard]] TCustomPagoraEdit* HostEditor() const override;

private:
  TRootEditor& root_;
};
// The root registers itself as its own in-place editor, so InnermostOf can descend to Cell through
// Editor(); the remaining overrides are inert stubs.
class TRootEditor : public TCustomPagoraEdit, private IPGInplaceEditor {
public:
  TRootEditor() { SetInplaceEditor(this); }
  // Unregisters before the object goes away, so nothing keeps a pointer to a destroyed in-place
  // editor.
  ~TRootEditor() override { SetInplaceEditor(nullptr, false); }
  // Cell only stores a reference to the root, so binding it to *this while the root is still being
  // built is fine.
  TCellEditor Cell{*this};

private:
  TCustomPagoraEdit& Editor() override { return Cell; }
  [[nodiscard]] int HostItemNo() const override { return -1; }
  [[nodiscard]] TRect HitBoundsInHost() const override { return {}; }
  [[nodiscard]] TPoint OriginInHost() const override { return {}; }
  void Close(bool) override { SetInplaceEditor(nullptr, false); }
  void RunPending() override {}
};
TCustomPagoraEdit* TCellEditor::HostEditor() const { return &root_; }

class ActionFramework : public testing::Test {
protected:
  // The action settings are shared by every panel and action, so each test starts from the
  // defaults and puts them back for the next.
  ActionFramework() { ResetActionSettings(); }
  ~ActionFramework() override { ResetActionSettings(); }
  TPGActionList list;
  test::FakeActionTargets targets;
};

// Order of choice: the action's own control, then the shared default control, then the first
// candidate that is an editor; for example, in {nullptr, &viewer, &focused} the null entry and the
// viewer are skipped and focused is used.
TEST_F(ActionFramework, ChoosesItsEditorByControlThenTheDefaultThenTheCandidates) {
  TCustomPagoraEdit own, byDefault, focused;
  TCustomPagora viewer;
  struct Case {
    const char* name;
    TCustomPagoraEdit* control;
    TCustomPagoraEdit* defaultControl;
    std::vector<TCustomPagora*> candidates;
    TCustomPagoraEdit* expected;  // nullptr: disabled
  };
  const Case cases[] = {
      {"its own editor, whatever has the focus", &own, &byDefault, {nullptr, &focused}, &own},
      {"the default editor while a tool bar box has the focus", nullptr, &byDefault, {nullptr}, &byDefault},
      {"the focused editor", nullptr, nullptr, {&focused, nullptr}, &focused},
      {"the first editor found in the window", nullptr, nullptr, {nullptr, &viewer, &focused}, &focused},
      {"a viewer is no editor", nullptr, nullptr, {&viewer, nullptr}, nullptr},
      {"no candidate at all", nullptr, nullptr, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh action per case; the list keeps growing, but every case reads only the action it
    // just added.
    TTestAction& action = list.Add<TTestAction>();
    action.SetControl(c.control);
    ActionSettings().DefaultControl = c.defaultControl;
    targets.List = c.candidates;
    // Enabled is only refreshed by Update, so it has to be called before Enabled is read.
    action.Update(targets);
    EXPECT_EQ(action.Enabled(), c.expected != nullptr);
    EXPECT_EQ(action.Execute(targets), c.expected != nullptr);
    // A disabled action never reaches ExecuteTarget, so ranOn is still nullptr whenever expected
    // is.
    EXPECT_EQ(action.ranOn, c.expected);
  }
}

// The candidate is the cell, yet the action runs on the root; InnermostOf walks the other way,
// from the root down to the active cell.
TEST_F(ActionFramework, WorksThroughTheRootEditorOfAnInPlaceCellEditor) {
  TRootEditor root;
  TTestAction& action = list.Add<TTestAction>();
  targets.List = {&root.Cell};
  ASSERT_TRUE(action.Execute(targets));
  EXPECT_EQ(action.ranOn, &root);
  EXPECT_EQ(TpgAction::InnermostOf(&root), &root.Cell);
}

// Two switches turn an action off: ActionsEnabled in the shared settings disables every action,
// and Disabled turns off just this one.
TEST_F(ActionFramework, TheBaseRuleAndActionsWithoutATarget) {
  TCustomPagoraEdit editor;
  TTestAction& action = list.Add<TTestAction>();
  targets.List = {&editor};
  ActionSettings().ActionsEnabled = false;
  action.Update(targets);
  EXPECT_FALSE(action.Enabled());
  EXPECT_FALSE(action.Execute(targets)) << "execution updates first and runs only when enabled";
  ActionSettings().ActionsEnabled = true;
  action.Disabled = true;
  action.Update(targets);
  EXPECT_FALSE(action.Enabled());
  // An action nothing takes runs its own handler instead of going disabled.
  TpgCustomAction& free = list.Add<TpgCustomAction>();
  int ran = 0;
  free.OnExecute = [&](TpgCustomAction&) { ++ran; };
  free.Update(targets);
  EXPECT_TRUE(free.Enabled());
  EXPECT_TRUE(free.Execute(targets));
  EXPECT_EQ(ran, 1);
}

// Control and DefaultControl are tracked references: once the editor goes out of scope both read
// nullptr, and the action falls back to the candidates, which contain none here.
TEST_F(ActionFramework, ForgetsEditorsThatAreDestroyed) {
  TTestAction& action = list.Add<TTestAction>();
  TPGAControlPanel panel;
  {
    TCustomPagoraEdit editor;
    action.SetControl(&editor);
    panel.SetDefaultControl(&editor);
    EXPECT_EQ(action.Control(), &editor);
  }
  EXPECT_EQ(action.Control(), nullptr);
  EXPECT_EQ(panel.DefaultControl(), nullptr);
  targets.List = {nullptr};
  action.Update(targets);
  EXPECT_FALSE(action.Enabled());
}

// Both panels see one settings object, so a change made through one shows in the other.
TEST_F(ActionFramework, TheSettingsAreSharedAndAPanelThatGoesClearsItsReferences) {
  TCustomPagoraEdit editor;
  {
    TPGAControlPanel one;
    TPGAControlPanel two;
    one.Settings().DefaultMargin = 12;
    EXPECT_EQ(two.Settings().DefaultMargin, 12);
    two.SetDefaultControl(&editor);
    EXPECT_EQ(one.DefaultControl(), &editor);
    EXPECT_EQ(one.Settings().DefaultFileName, "Untitled.pgf");
    EXPECT_EQ(one.Settings().PGFFilter, "Pagora Files (*.pgf)|*.pgf");
  }
  // Panels that are destroyed clear the default control they set, while plain values like the
  // margin remain until ResetActionSettings runs.
  EXPECT_EQ(ActionSettings().DefaultControl.Get(), nullptr);
  EXPECT_EQ(ActionSettings().DefaultMargin, 12);
}

// Message 33 supplies both the caption and the hint; an action with no message number keeps its
// own caption.
TEST_F(ActionFramework, LocalizesCaptionsAndHintsWhenAskedAndRefusesUnknownLanguages) {
  RegisterLanguages();
  TPGAControlPanel panel;
  panel.SetLanguage("English (US)");
  TTestAction& paste = list.Add<TTestAction>();
  paste.MessageIndex = 33;
  TTestAction& unnumbered = list.Add<TTestAction>();
  unnumbered.SetCaption("Mine");
  int changes = 0;
  paste.OnChange = [&](TpgCustomAction&) { ++changes; };
  LocalizeActions(list);
  EXPECT_EQ(paste.Caption(), "&Paste");
  EXPECT_EQ(paste.Hint(), "Paste|Inserts the Clipboard contents");
  EXPECT_EQ(unnumbered.Caption(), "Mine");
  // A single LocalizeActions pass raises OnChange twice on the numbered action.
  EXPECT_EQ(changes, 2);
  // Switching the language leaves existing captions alone; only calling LocalizeActions again
  // moves them to the new language.
  panel.SetLanguage("German");
  EXPECT_EQ(paste.Caption(), "&Paste") << "actions follow a language only when localized again";
  LocalizeActions(list);
  EXPECT_EQ(paste.Caption(), LanguageMessage(33));
  EXPECT_NE(paste.Caption(), "&Paste");
  // An unregistered language throws and keeps the current one.
  EXPECT_THROW(panel.SetLanguage("Klingon"), EPagoraError);
  EXPECT_EQ(panel.Language(), "German");
  // The selected language is not among the settings the fixture resets, so English is put back
  // here for later tests.
  panel.SetLanguage("English (US)");
}

class ContextMenu : public ActionFramework {
protected:
  // Lists the menu as class names, writing a null entry (a separator) as "-".
  std::vector<std::string> Names(TCustomPagora* over) {
    TPGAPopupMenu menu;
    menu.ActionList = &list;
    std::vector<std::string> names;
    for (TpgCustomAction* a : menu.Build(over)) names.emplace_back(a ? a->ClassName() : "-");
    return names;
  }
};

// Caret (0,2) sits inside the text item, so ItemProperties is left out and the separator precedes
// InsertHyperlink; at (1,0) on the picture, ItemProperties shows up between separators; with no
// editor the list matches the text case.
TEST_F(ContextMenu, ShowsTheActionsTheListHasForWhatIsAtTheCaret) {
  TPGStyle sheet;
  test::FakeHost host;
  TCustomPagoraEdit editor;
  editor.SetStyle(&sheet);
  editor.AttachHost(&host);
  editor.EditData().AppendText8("text", 0, 0);
  editor.EditData().AppendPicture("picture", nullptr, 0);
  editor.Format();
  EXPECT_TRUE(Names(&editor).empty()) << "an empty list gives an empty menu";
  for (const char* name :
       {"TpgActionCut", "TpgActionCopy", "TpgActionParagraph", "TpgActionItemProperties", "TpgActionInsertHyperlink"})
    list.Add<TTestAction>(name);
  // Two actions of one class: the last is used.
  TTestAction& second = list.Add<TTestAction>("TpgActionCut");
  editor.EditData().SetCaret(0, 2);
  EXPECT_EQ(Names(&editor), (std::vector<std::string>{"TpgActionCut", "TpgActionCopy", "TpgActionParagraph", "-",
                                                      "TpgActionInsertHyperlink"}));
  TPGAPopupMenu menu;
  menu.ActionList = &list;
  EXPECT_EQ(menu.Build(&editor).front(), &second);
  editor.EditData().SetCaret(1, 0);
  EXPECT_EQ(Names(&editor), (std::vector<std::string>{"TpgActionCut", "TpgActionCopy", "TpgActionParagraph", "-",
                                                      "TpgActionItemProperties", "-", "TpgActionInsertHyperlink"}));
  EXPECT_EQ(Names(nullptr), (std::vector<std::string>{"TpgActionCut", "TpgActionCopy", "TpgActionParagraph", "-",
                                                      "TpgActionInsertHyperlink"}));
}

// A lone ItemProperties gets no separator on either side; once InsertHyperlink is added, exactly
// one separator goes between the two.
TEST_F(ContextMenu, NeverStartsOrEndsWithASeparatorNorDoublesOne) {
  TPGStyle sheet;
  TCustomPagoraEdit editor;
  editor.SetStyle(&sheet);
  editor.EditData().AppendPicture("picture", nullptr, 0);
  list.Add<TTestAction>("TpgActionItemProperties");
  EXPECT_EQ(Names(&editor), (std::vector<std::string>{"TpgActionItemProperties"}));
  list.Add<TTestAction>("TpgActionInsertHyperlink");
  EXPECT_EQ(Names(&editor), (std::vector<std::string>{"TpgActionItemProperties", "-", "TpgActionInsertHyperlink"}));
}

}  // namespace
}  // namespace pagora
