// The clipboard and undo actions on a real editor: when each is enabled, what each does, the
// paste special list, the HTML path of Paste, captions per language, and the case cycle.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "actions/CharacterCase.h"
#include "actions/ClipboardActions.h"
#include "actions/ControlPanel.h"
#include "actions/LanguageRegistration.h"
#include "actions/Localization.h"
#include "editing/EditingTestSupport.h"
#include "platform/CodePages.h"
#include "platform/TextEncoding.h"
#include "support/FakeActionTargets.h"
#include "support/FakeUiServices.h"
#include "support/MemoryClipboard.h"

namespace pagora {
namespace {

using test::FakeActionTargets;
using test::FakeUiServices;
using test::MemoryClipboard;
using test::TEditorFixture;

// An editor with a clipboard, offered as the only target, with fresh settings and services.
struct ActionBench {
  // The clipboard is declared after the fixture but handed to its editor in the constructor.
  TEditorFixture f;
  MemoryClipboard clipboard;
  FakeUiServices ui;
  FakeActionTargets targets;
  TPGActionList actions;

  // Sets up the global state every action test relies on: default settings, the registered
  // languages with English selected, and the fake UI services for forms; the auto-copy option is
  // what puts Unicode text on the clipboard when copying.
  ActionBench() {
    ResetActionSettings();
    RegisterLanguages();
    SelectLanguage("English (US)");
    SetUiServices(&ui);
    f.editor.SetClipboard(&clipboard);
    f.editor.Options.Include(pgoAutoCopyUnicodeText);
    targets.List = {&f.editor};
  }
  // Clears the global UI services before ui is destroyed, so no later code can reach a dead fake,
  // and leaves English selected.
  ~ActionBench() {
    SetUiServices(nullptr);
    ResetActionSettings();
    SelectLanguage("English (US)");
  }
  // The editor and the global services are given addresses of this bench's members, so a copy
  // would share them; copying is therefore deleted.
  ActionBench(const ActionBench&) = delete;
  ActionBench& operator=(const ActionBench&) = delete;

  TPGEditPGData& Data() { return f.Data(); }
  // Two runs of Unicode text in one paragraph, in styles that keep them apart.
  void LoadRuns(std::u16string_view first, std::u16string_view second) {
    TPGEditPGData& d = Data();
    d.Clear();
    d.AppendTextUTF16(first, test::kUnicode, 0);
    if (!second.empty()) d.AppendTextUTF16(second, test::kUnicodeBold, -1);
    f.editor.Format();
    d.SetCaret(0, 1);
    d.UpdateCaret(false, false);  // the active style follows the caret
    d.ClearUndoHistory();
  }
  std::u16string Text(int item) { return Data().TextOfW(item); }
  // Concatenates the texts of all items with no separator, so two paragraphs "712 - 34" and "5.6!"
  // read as "712 - 345.6!".
  std::u16string AllText() {
    std::u16string all;
    for (int i = 0; i < Data().CountItems(); ++i) all += Data().TextOfW(i);
    return all;
  }
  // Formats are stored in the order offered; paste special must sort them itself.
  void Offer(TClipFormat format, std::string bytes) { clipboard.Formats.emplace_back(format, std::move(bytes)); }
  // UTF-16 clipboard text carries a terminating NUL, which is included here so byte comparisons
  // with copied text match.
  static std::string Unicode(std::u16string_view text) { return BytesFromU16(std::u16string(text) + u'\0'); }
};

// Instantiating this template per action type yields a plain function pointer, which lets the case
// tables name the action to build.
template <class TAction>
TpgAction& Make(TPGActionList& list) {
  return list.Add<TAction>();
}
using ActionMaker = TpgAction& (*)(TPGActionList&);

// ---------------------------------------------------------------- enabling

struct EnablingCase {
  const char* Name;
  ActionMaker Action;
  // Runs after the action is added and before Update, so it can change the editor, the clipboard,
  // the settings or the targets.
  std::function<void(ActionBench&)> Prepare;
  bool Enabled;
};

// Inserted at the caret, which Load leaves at the start ("abc" becomes "xabc"); this creates one
// undo step.
void TypeX(ActionBench& b) { b.f.editor.InputText(u"x"); }
// With offsets counted from 1, (0,2)-(0,3) selects just the "b" in "abc".
void SelectB(ActionBench& b) { b.Data().SetSelection(0, 2, 0, 3); }

// Each case gets a fresh bench, so settings one case changes cannot reach the next.
TEST(ClipboardActionEnabling, FollowsTheEditorState) {
  const std::vector<EnablingCase> cases = {
      {"UndoWithEmptyHistory", Make<TpgActionUndo>, [](ActionBench&) {}, false},
      {"UndoAfterAChange", Make<TpgActionUndo>, TypeX, true},
      {"RedoAfterAChange", Make<TpgActionRedo>, TypeX, false},
      {"RedoAfterUndo", Make<TpgActionRedo>,
       [](ActionBench& b) {
         TypeX(b);
         b.f.editor.UndoLastGroup();
       },
       true},
      {"CutWithoutSelection", Make<TpgActionCut>, [](ActionBench&) {}, false},
      {"CutWithSelection", Make<TpgActionCut>, SelectB, true},
      {"CopyWithoutSelection", Make<TpgActionCopy>, [](ActionBench&) {}, false},
      {"CopyWithSelection", Make<TpgActionCopy>, SelectB, true},
      {"CaseWithoutSelection", Make<TpgActionCharCase>, [](ActionBench&) {}, false},
      {"CaseWithSelection", Make<TpgActionCharCase>, SelectB, true},
      {"PasteFromEmptyClipboard", Make<TpgActionPaste>, [](ActionBench&) {}, false},
      {"PasteText", Make<TpgActionPaste>, [](ActionBench& b) { b.Offer(TClipFormat::UnicodeText, b.Unicode(u"t")); },
       true},
      {"PasteOnlyHTML", Make<TpgActionPaste>, [](ActionBench& b) { b.Offer(TClipFormat::HTML, "<b>t</b>"); }, false},
      {"PasteSpecialText", Make<TpgActionPasteSpecial>, [](ActionBench& b) { b.Offer(TClipFormat::Text, "t"); }, true},
      {"SelectAllAlways", Make<TpgActionSelectAll>, [](ActionBench&) {}, true},
      {"ActionsDisabledInSettings", Make<TpgActionUndo>,
       [](ActionBench& b) {
         TypeX(b);
         ActionSettings().ActionsEnabled = false;
       },
       false},
      {"NoEditorAmongTargets", Make<TpgActionSelectAll>, [](ActionBench& b) { b.targets.List = {nullptr}; }, false},
      {"DefaultEditorWhenTheFocusIsElsewhere", Make<TpgActionCopy>,
       [](ActionBench& b) {
         SelectB(b);
         ActionSettings().DefaultControl = &b.f.editor;
         b.targets.List = {nullptr};
       },
       true},
  };
  for (const EnablingCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ActionBench b;
    b.f.Load({"0:abc"});
    TpgAction& action = c.Action(b.actions);
    c.Prepare(b);
    action.Update(b.targets);
    EXPECT_EQ(action.Enabled(), c.Enabled);
  }
}

// A disabled Copy reports failure from Execute and puts nothing on the clipboard.
TEST(ClipboardActionEnabling, DisabledActionStaysDisabled) {
  ActionBench b;
  b.f.Load({"0:abc"});
  SelectB(b);
  TpgAction& copy = b.actions.Add<TpgActionCopy>();
  copy.Disabled = true;
  copy.Update(b.targets);
  EXPECT_FALSE(copy.Enabled());
  EXPECT_FALSE(copy.Execute(b.targets));
  EXPECT_TRUE(b.clipboard.Formats.empty());
}

// ---------------------------------------------------------------- execution

TEST(ClipboardActionExecution, UndoAndRedoStepThroughTheHistory) {
  ActionBench b;
  b.f.Load({"0:abc"});
  TypeX(b);
  auto& undo = b.actions.Add<TpgActionUndo>();
  auto& redo = b.actions.Add<TpgActionRedo>();
  ASSERT_TRUE(undo.Execute(b.targets));
  EXPECT_EQ(b.f.Describe(), "0:abc");
  ASSERT_TRUE(redo.Execute(b.targets));
  EXPECT_EQ(b.f.Describe(), "0:xabc");
  // Redo was used up, so Execute updates, finds the action disabled, and returns false.
  EXPECT_FALSE(redo.Execute(b.targets));  // nothing left to redo: disabled
}

// (0,2)-(0,4) covers "bc" in "abcd"; Copy leaves the text as it was, while Cut of (0,1)-(0,2)
// removes the "a".
TEST(ClipboardActionExecution, CutAndCopyPutTheSelectionOnTheClipboard) {
  ActionBench b;
  b.f.Load({"0:abcd"});
  b.Data().SetSelection(0, 2, 0, 4);
  ASSERT_TRUE(b.actions.Add<TpgActionCopy>().Execute(b.targets));
  EXPECT_EQ(b.clipboard.GetData(TClipFormat::UnicodeText), ActionBench::Unicode(u"bc"));
  EXPECT_EQ(b.f.Describe(), "0:abcd");

  // Cleared so that the next check sees only what the cut put there.
  b.clipboard.Formats.clear();
  b.Data().SetSelection(0, 1, 0, 2);
  ASSERT_TRUE(b.actions.Add<TpgActionCut>().Execute(b.targets));
  EXPECT_EQ(b.clipboard.GetData(TClipFormat::UnicodeText), ActionBench::Unicode(u"a"));
  EXPECT_EQ(b.f.Describe(), "0:bcd");
}

// The selection runs from offset 1 of the first item to the end of the second; "cde" has three
// characters, so that end is offset 4.
TEST(ClipboardActionExecution, SelectAllSelectsFocusesAndRepaints) {
  ActionBench b;
  b.f.Load({"0:ab", "0:cde"});
  // The repaint count before the action; afterwards it only needs to have grown.
  const int repaints = b.f.host.InvalidateAllCount;
  ASSERT_TRUE(b.actions.Add<TpgActionSelectAll>().Execute(b.targets));
  EXPECT_EQ(b.Data().SelectionStart(), (TPGItemPosition{0, 1}));
  EXPECT_EQ(b.Data().SelectionEnd(), (TPGItemPosition{1, 4}));
  EXPECT_TRUE(b.f.host.Focused);
  EXPECT_GT(b.f.host.InvalidateAllCount, repaints);
}

// Paste goes through the HTML hook only for a clipboard that announces rich text without
// holding any, and never holds the native format.
TEST(ClipboardActionExecution, PasteTakesTheHTMLPathOnlyWhenRichTextIsEmpty) {
  struct Case {
    const char* Name;
    bool Hook;
    std::vector<std::pair<TClipFormat, std::string>> Formats;
    bool UsesHook;
  };
  const std::string html = "<b>h</b>";
  const std::vector<Case> cases = {
      {"EmptyRichText", true, {{TClipFormat::RTF, ""}, {TClipFormat::HTML, html}}, true},
      {"RichTextWithData", true, {{TClipFormat::RTF, "{\\rtf1 r}"}, {TClipFormat::HTML, html}}, false},
      {"NativeFormatToo", true, {{TClipFormat::PGF, ""}, {TClipFormat::RTF, ""}, {TClipFormat::HTML, html}}, false},
      {"NoRichText", true, {{TClipFormat::HTML, html}}, false},
      {"NoHook", false, {{TClipFormat::RTF, ""}, {TClipFormat::HTML, html}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ActionBench b;
    b.f.Load({"0:ab"});
    b.clipboard.Formats = c.Formats;
    // Unicode text is offered after the listed formats, so every path that does not use the hook
    // pastes "T" at the caret, giving "Tab".
    b.Offer(TClipFormat::UnicodeText, ActionBench::Unicode(u"T"));
    auto& paste = b.actions.Add<TpgActionPaste>();
    int hookCalls = 0;
    if (c.Hook)
      paste.PasteHTML = [&](TpgActionPaste& sender, TCustomPagoraEdit& editor) {
        EXPECT_EQ(&sender, &paste);
        EXPECT_EQ(&editor, &b.f.editor);
        ++hookCalls;
      };
    ASSERT_TRUE(paste.Execute(b.targets));
    EXPECT_EQ(hookCalls, c.UsesHook ? 1 : 0);
    // The native-format case pastes through that format, so its resulting text is not checked.
    if (!c.UsesHook && c.Formats.front().first != TClipFormat::PGF) {
      EXPECT_EQ(b.AllText(), u"Tab");
    }
  }
}

// ---------------------------------------------------------------- paste special

struct ListCase {
  // Entries and Codes line up position by position and follow a fixed order, whatever order
  // Offered uses.
  const char* Name;
  std::vector<TClipFormat> Offered;  // in the clipboard's own order
  bool Hook;
  bool PGFLocalizable;
  std::vector<std::string> Entries;
  std::vector<int> Codes;
};

TEST(PasteSpecial, ListsTheOfferedFormatsInTheirFixedOrder) {
  using enum TClipFormat;
  const std::vector<ListCase> cases = {
      {"Everything",
       {Bitmap, UnicodeText, Text, HTML, RTF, PGF},
       true,
       true,
       {"Pagora Format", "Rich text format", "HTML format", "Text", "Unicode text", "Bitmap picture"},
       {1, 2, 7, 3, 4, 5}},
      {"NoHTMLWithoutTheHook", {HTML, RTF, Text}, false, true, {"Rich text format", "Text"}, {2, 3}},
      {"TextsOnly", {UnicodeText, Text}, true, true, {"Text", "Unicode text"}, {3, 4}},
      {"NativeFormatUnderItsTitle", {PGF}, false, false, {"My Format"}, {1}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ActionBench b;
    b.f.Load({"0:ab"});
    for (TClipFormat format : c.Offered) b.Offer(format, "x");
    // With PGFLocalizable off, the native entry shows PGFormatTitle in place of the localized
    // name.
    ActionSettings().PGFLocalizable = c.PGFLocalizable;
    ActionSettings().PGFormatTitle = "My Format";
    auto& special = b.actions.Add<TpgActionPasteSpecial>();
    // The HTML entry is listed only when a PasteHTML hook is set.
    if (c.Hook) special.PasteHTML = [](TpgActionPaste&, TCustomPagoraEdit&) {};
    // No answer is queued for the fake, so the form counts as cancelled: Execute still returns
    // true and the text stays "0:ab".
    ASSERT_TRUE(special.Execute(b.targets));  // the form is cancelled
    ASSERT_EQ(b.ui.ListForms.size(), 1u);
    const TPGListFormModel& shown = b.ui.ListForms[0];
    EXPECT_EQ(shown.Caption, "Paste Special");
    EXPECT_EQ(shown.Label, "&Paste as:");
    EXPECT_EQ(shown.Entries, c.Entries);
    EXPECT_EQ(shown.Codes, c.Codes);
    EXPECT_EQ(shown.Selected, 0);
    EXPECT_EQ(b.f.Describe(), "0:ab");
  }
}

// Once nothing is offered the action is disabled; ExecuteTarget skips Update, and with only HTML
// and no hook no form appears.
TEST(PasteSpecial, ShowsNothingWhenNoFormatIsListed) {
  ActionBench b;
  b.f.Load({"0:ab"});
  auto& special = b.actions.Add<TpgActionPasteSpecial>();
  special.Update(b.targets);
  EXPECT_FALSE(special.Enabled());
  // Offered HTML alone is pastable by nothing when no importer is set.
  b.Offer(TClipFormat::HTML, "<b>h</b>");
  special.ExecuteTarget(&b.f.editor);
  EXPECT_TRUE(b.ui.ListForms.empty());
}

// The codes stay 7, 3, 4 in every case; the answer's index picks an entry from that list, so 0
// runs the hook, 1 pastes "eight", 2 pastes "ΩΩ", and 7 lies outside the three entries and pastes
// nothing.
TEST(PasteSpecial, PastesTheChosenFormat) {
  struct Case {
    const char* Name;
    FakeUiServices::ListAnswer Answer;
    std::u16string Text;
    int HookCalls;
  };
  const std::vector<Case> cases = {
      {"HTMLThroughTheHook", {true, 0}, u"ab", 1},  {"Text", {true, 1}, u"eightab", 0},
      {"UnicodeText", {true, 2}, u"ΩΩab", 0},       {"Cancelled", {false, 1}, u"ab", 0},
      {"IndexOutsideTheList", {true, 7}, u"ab", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ActionBench b;
    b.LoadRuns(u"ab", u"");
    b.Offer(TClipFormat::HTML, "<b>h</b>");
    b.Offer(TClipFormat::Text, "eight");
    b.Offer(TClipFormat::UnicodeText, ActionBench::Unicode(u"ΩΩ"));
    auto& special = b.actions.Add<TpgActionPasteSpecial>();
    int hookCalls = 0;
    special.PasteHTML = [&](TpgActionPaste&, TCustomPagoraEdit&) { ++hookCalls; };
    b.ui.ListAnswers.push_back(c.Answer);
    ASSERT_TRUE(special.Execute(b.targets));
    ASSERT_EQ(b.ui.ListForms.size(), 1u);
    EXPECT_EQ(b.ui.ListForms[0].Codes, (std::vector<int>{7, 3, 4}));
    EXPECT_EQ(b.AllText(), c.Text);
    EXPECT_EQ(hookCalls, c.HookCalls);
  }
}

// ---------------------------------------------------------------- names and captions

TEST(ClipboardActionNames, ClassNamesAndCaptionsPerLanguage) {
  struct Case {
    ActionMaker Action;
    const char* ClassName;
    const char* English;
    const char* German;
  };
  const std::vector<Case> cases = {
      {Make<TpgActionUndo>, "TpgActionUndo", "&Undo", "&Rückgängig"},
      {Make<TpgActionRedo>, "TpgActionRedo", "&Redo", "Wieder&herstellen"},
      {Make<TpgActionCut>, "TpgActionCut", "Cu&t", "&Ausschneiden"},
      {Make<TpgActionCopy>, "TpgActionCopy", "&Copy", "&Kopieren"},
      {Make<TpgActionPaste>, "TpgActionPaste", "&Paste", "&Einfügen"},
      {Make<TpgActionPasteSpecial>, "TpgActionPasteSpecial", "Paste &Special...", "&Inhalte einfügen..."},
      {Make<TpgActionSelectAll>, "TpgActionSelectAll", "Select &All", "Alles &markieren"},
      {Make<TpgActionCharCase>, "TpgActionCharCase", "Character Case", "Groß-/Kleinschreibung"},
  };
  ActionBench b;
  for (const Case& c : cases) c.Action(b.actions);
  LocalizeActions(b.actions);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const TpgCustomAction& action = *b.actions.Actions()[i];
    EXPECT_STREQ(action.ClassName(), cases[i].ClassName);
    EXPECT_EQ(b.actions.FindExactClass(cases[i].ClassName), &action);
    EXPECT_EQ(action.Caption(), cases[i].English);
  }
  EXPECT_EQ(b.actions.Actions()[0]->Hint(), "Undo|Reverts the last action");

  // SelectLanguage only switches the global language; LocalizeActions must run again before the
  // captions change.
  SelectLanguage("German");
  LocalizeActions(b.actions);
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(b.actions.Actions()[i]->Caption(), cases[i].German);
  EXPECT_EQ(b.actions.Actions()[7]->Hint(),
            "Groß-/Kleinschreibung|Ändert die Groß-/Kleinschreibung des markierten Textes");
}

// ---------------------------------------------------------------- character case

struct CycleCase {
  const char* Name;
  std::u16string First, Second;
  TPGItemPosition Anchor, Caret;
  // The two items after each of four uses.
  std::vector<std::pair<std::u16string, std::u16string>> Steps;
};

// Each use is one undo step over both items, and the selection stays as it was, either way round.
TEST(CharacterCase, CyclesMixedLowerUpperCapitalizedAcrossTwoItems) {
  const std::vector<CycleCase> cases = {
      {"Latin",
       u"say HeLLo",
       u"woRLD now",
       {0, 5},
       {1, 6},
       {{u"say hello", u"world now"},
        {u"say HELLO", u"WORLD now"},
        // The second item's piece starts a word, though it continues the first item's.
        {u"say Hello", u"World now"},
        {u"say hello", u"world now"}}},
      {"Cyrillic",
       u"при ВеТ",
       u"мир да",
       {0, 5},
       {1, 4},
       {{u"при вет", u"мир да"}, {u"при ВЕТ", u"МИР да"}, {u"при Вет", u"Мир да"}, {u"при вет", u"мир да"}}},
      {"GreekSelectedBackwards",
       u"καλή ΜέΡα",
       u"ΚόΣμε φίλε",
       {1, 6},
       {0, 6},
       {{u"καλή μέρα", u"κόσμε φίλε"},
        {u"καλή ΜΈΡΑ", u"ΚΌΣΜΕ φίλε"},
        {u"καλή Μέρα", u"Κόσμε φίλε"},
        {u"καλή μέρα", u"κόσμε φίλε"}}},
  };
  for (const CycleCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ActionBench b;
    b.LoadRuns(c.First, c.Second);
    b.Data().SetSelection(c.Anchor.Item, c.Anchor.Offset, c.Caret.Item, c.Caret.Offset);
    auto& charCase = b.actions.Add<TpgActionCharCase>();
    for (std::size_t step = 0; step < c.Steps.size(); ++step) {
      SCOPED_TRACE(step);
      ASSERT_TRUE(charCase.Execute(b.targets));
      EXPECT_EQ(b.Text(0), c.Steps[step].first);
      EXPECT_EQ(b.Text(1), c.Steps[step].second);
      // Each use adds one undo step.
      EXPECT_EQ(b.Data().UndoStack.Count(), static_cast<int>(step) + 1);
      EXPECT_EQ(b.Data().SelectionAnchor(), c.Anchor);
      EXPECT_EQ(b.Data().Caret(), c.Caret);
    }
    // A single undo reverts only the fourth use, leaving the text of the third step (capitalized).
    b.f.editor.UndoLastGroup();
    EXPECT_EQ(b.Text(0), c.Steps[2].first);
    EXPECT_EQ(b.Text(1), c.Steps[2].second);
  }
}

// With no letters selected, Execute still succeeds, adds no undo step and leaves nothing to redo.
TEST(CharacterCase, SelectionWithoutLettersChangesNothing) {
  ActionBench b;
  b.LoadRuns(u"12 - 34", u"5.6!");
  b.f.editor.InputText(u"7");  // something to undo, so that an added step would show
  // After typing, the first item reads "712 - 34"; (1,5) is the end of "5.6!".
  b.Data().SetSelection(0, 1, 1, 5);
  const int steps = b.Data().UndoStack.Count();
  ASSERT_TRUE(b.actions.Add<TpgActionCharCase>().Execute(b.targets));
  EXPECT_EQ(b.AllText(), u"712 - 345.6!");
  EXPECT_EQ(b.Data().UndoStack.Count(), steps);
  EXPECT_FALSE(b.f.editor.RedoAvailable());
}

// The character before the selection decides for its first letter.
TEST(CharacterCase, CapitalizingInsideAWordKeepsItsFirstLetterLow) {
  struct Case {
    const char* Name;
    int From, To;
    std::u16string Result;
  };
  const std::vector<Case> cases = {
      {"FollowsALetter", 4, 7, u"abcdef GHI"},
      {"AcrossAWord", 4, 11, u"abcdef Ghi"},
      {"StartsTheItem", 1, 4, u"AbcDEF GHI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ActionBench b;
    b.LoadRuns(c.From == 1 ? u"ABCDEF GHI" : u"abcDEF GHI", u"");
    b.Data().SetSelection(0, c.From, 0, c.To);
    ASSERT_TRUE(CycleCharacterCase(b.f.editor));
    EXPECT_EQ(b.Text(0), c.Result);
  }
}

// The second item uses a Russian charset style, so it is converted through code page 1251; the
// first goes through 1252.
TEST(CharacterCase, EightBitTextKeepsWhatItsCodePageCannotHold) {
  ActionBench b;
  TFontInfo& russian = b.f.sheet.TextStyles.Add();
  russian.Charset = RUSSIAN_CHARSET;
  const int russianStyle = b.f.sheet.TextStyles.Count() - 1;
  TPGEditPGData& d = b.Data();
  d.Clear();
  // In code page 1252 "µ" has no capital (its capital is Greek) and "ß" none at all; "ÿ" has.
  d.AppendText8(UTF16ToCodePage(1252, u"µ straße ÿ"), test::kPlain, 0);
  d.AppendText8(UTF16ToCodePage(1251, u"ПрИвет"), russianStyle, 0);
  b.f.editor.Format();
  // (1,7) is the end of the six-letter second item.
  d.SetSelection(0, 1, 1, 7);
  ASSERT_TRUE(CycleCharacterCase(b.f.editor));  // mixed: lower case
  EXPECT_EQ(b.Text(0), u"µ straße ÿ");
  EXPECT_EQ(b.Text(1), u"привет");
  ASSERT_TRUE(CycleCharacterCase(b.f.editor));  // upper case
  EXPECT_EQ(b.Text(0), u"µ STRAßE Ÿ");
  // The stored eight-bit text is re-encoded in the item's own code page after the case change.
  EXPECT_EQ(d.TextOf(0), UTF16ToCodePage(1252, u"µ STRAßE Ÿ"));
  EXPECT_EQ(d.TextOf(1), UTF16ToCodePage(1251, u"ПРИВЕТ"));
}

// A read-only editor makes CycleCharacterCase return false, leaving no change and no undo step.
TEST(CharacterCase, ReadOnlyEditorRefuses) {
  ActionBench b;
  b.LoadRuns(u"Abc", u"");
  b.Data().SetSelection(0, 1, 0, 4);
  b.f.editor.SetReadOnly(true);
  EXPECT_FALSE(CycleCharacterCase(b.f.editor));
  EXPECT_EQ(b.Text(0), u"Abc");
  EXPECT_EQ(b.Data().UndoStack.Count(), 0);
}

// An error part way leaves the selection, the undo nesting and the history usable.
TEST(CharacterCase, ErrorPartWayRestoresTheEditor) {
  ActionBench b;
  b.LoadRuns(u"One", u"Two");
  b.Data().SetSelection(1, 3, 0, 2);
  b.f.editor.OnChange = [](TCustomPagoraEdit&) { throw std::runtime_error("change refused late"); };
  EXPECT_THROW(CycleCharacterCase(b.f.editor), std::runtime_error);
  b.f.editor.OnChange = nullptr;
  EXPECT_EQ(b.Data().SelectionAnchor(), (TPGItemPosition{1, 3}));
  EXPECT_EQ(b.Data().Caret(), (TPGItemPosition{0, 2}));
  EXPECT_EQ(b.Data().UndoStack.GroupNesting, 0);
  b.f.editor.UndoLastGroup();
  EXPECT_EQ(b.AllText(), u"OneTwo");
  EXPECT_FALSE(b.f.editor.UndoAvailable());
}

// ConvertCase works on one piece; FollowsAlphanumeric says whether the character before it is a
// letter or digit, and a code page keeps only the results that page can hold.
TEST(CharacterCase, ConvertsPiecesOfEveryScript) {
  struct Case {
    std::u16string Piece;
    TPGCharCase Mode;
    bool FollowsAlphanumeric;
    std::optional<TPGCodePage> CodePage;
    std::u16string Result;
  };
  using enum TPGCharCase;
  const std::vector<Case> cases = {
      {u"", Capitalized, false, {}, u""},
      {u"hello wORLD", Capitalized, false, {}, u"Hello World"},
      {u"HELLO", Capitalized, true, {}, u"hello"},
      {u"o'neil 2ND-rate", Capitalized, false, {}, u"O'Neil 2nd-Rate"},
      // A combining mark belongs to its letter and ends no word.
      {u"DE\u0301COR", Capitalized, false, {}, u"De\u0301cor"},
      // A letter outside the basic plane is a letter too.
      {u"\U0001D400X Y", Capitalized, false, {}, u"\U0001D400x Y"},
      {u"ПРИВЕТ мир", Capitalized, false, {}, u"Привет Мир"},
      {u"αβγ", Upper, false, {}, u"ΑΒΓ"},
      {u"straße", Upper, false, {}, u"STRAßE"},
      {u"ÀÉÎ", Lower, false, 1252, u"àéî"},
      {u"µÿ", Upper, false, 1252, u"µŸ"},
  };
  for (const Case& c : cases) {
    // Traced in UTF-8 so the failing piece can be read in the test output.
    SCOPED_TRACE(std::string(UTF16ToUTF8(c.Piece)));
    EXPECT_EQ(ConvertCase(c.Piece, c.Mode, c.FollowsAlphanumeric, c.CodePage), c.Result);
  }
}

}  // namespace
}  // namespace pagora
