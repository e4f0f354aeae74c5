// The editor control on the fake host: the key map, typed and composed text, the clipboard
// and its priority, read-only and refusals, and the order of an edit's events.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EditingTestSupport.h"
#include "editing/EditScript.h"
#include "model/PGFFormat.h"
#include "platform/PagoraError.h"
#include "platform/TextEncoding.h"
#include "support/MemoryClipboard.h"

namespace pagora {
namespace {

using test::TEditorFixture;

// A key as the window delivers it: its virtual key, the keys held and the text it types.
struct TStroke {
  int Vk = 0;
  TShiftState Shift;
  std::u16string Text;
};

// A key that types nothing, such as an arrow or a shortcut.
TStroke Key(int vk, TShiftState shift = {}) { return {vk, shift, {}}; }
// A lowercase ASCII letter also gets its uppercase letter as the virtual key ('x' gives 'X'); any
// other character gets key 0 and only its text.
TStroke Char(char16_t c) { return {c >= u'a' && c <= u'z' ? c - u'a' + 'A' : 0, {}, std::u16string(1, c)}; }

class EditorControl : public testing::Test {
protected:
  EditorControl() {
    f.editor.SetClipboard(&clipboard);
    // Copying puts both Unicode text and the native format on the clipboard, so cuts and copies
    // can be checked through ClipboardText and pasted back as PGF.
    f.editor.Options.Include(pgoAutoCopyUnicodeText).Include(pgoAutoCopyPGF);
  }
  // PressKey's result is dropped; the tests judge a stroke only by the document, the clipboard and
  // the beeps.
  void Press(const TStroke& s) { (void)f.editor.PressKey(s.Vk, s.Shift, s.Text); }
  [[nodiscard]] std::u16string ClipboardText() const {
    std::string bytes = clipboard.GetData(TClipFormat::UnicodeText);
    // An odd trailing byte is dropped, since only whole two-byte units decode: five bytes give two
    // units. The text then ends at the first zero unit, so a terminator is not counted.
    std::u16string text = U16FromBytes(std::string_view(bytes).substr(0, bytes.size() & ~std::size_t{1}));
    if (const auto zero = text.find(u'\0'); zero != std::u16string::npos) text.resize(zero);
    return text;
  }
  // The whole document saved as PGF. An unchanged string shows that neither text nor items nor
  // styles changed.
  [[nodiscard]] std::string Pgf() {
    std::string out;
    TPGFSaveArgs args;
    (void)SavePGFToStream(f.Data(), out, args);
    return out;
  }

  TEditorFixture f;
  test::MemoryClipboard clipboard;
};

struct TKeyCase {
  const char* name;
  std::vector<std::string> doc;
  const char* setUp;  // an editing script placing the caret or selection
  std::vector<TStroke> strokes;
  TPGEditorOptions options;
  const char* after;          // the document with the caret
  const char16_t* clipboard;  // the clipboard's text afterwards (nullptr: not checked)
  // Whether at least one beep was heard during the strokes; beeps during setUp are not counted.
  bool beeps;
};

// The shift states the cases combine; Ctrl with Alt is how AltGr arrives.
const TShiftState kShift{ssShift}, kCtrl{ssCtrl}, kAlt{ssAlt}, kCtrlShift{ssCtrl, ssShift}, kCtrlAlt{ssCtrl, ssAlt},
    kAltShift{ssAlt, ssShift}, kCtrlAltShift{ssCtrl, ssAlt, ssShift};

class EditorKeyMap : public EditorControl, public testing::WithParamInterface<TKeyCase> {};

TEST_P(EditorKeyMap, DoesWhatTheKeySays) {
  const TKeyCase& c = GetParam();
  f.Load(c.doc);
  // Options are replaced after Load and before the setUp script, so they hold for the setup as
  // well as for the strokes.
  f.Data().EditorOptions = c.options;
  ASSERT_TRUE(RunEditScript(f.editor, c.setUp).Ok);
  const int beepsBefore = f.host.Beeps;
  for (const TStroke& s : c.strokes) Press(s);
  EXPECT_EQ(f.Describe(true), c.after);
  if (c.clipboard) {
    EXPECT_EQ(ClipboardText(), c.clipboard);
  }
  EXPECT_EQ(f.host.Beeps > beepsBefore, c.beeps);
}

// clang-format off
const TKeyCase kKeyCases[] = {
    {"TypingReplacesTheSelection", {"0:abcdef"}, "select 0 2 0 4", {Char(u'x')}, {}, "0:ax^def", nullptr, false},
    {"BackspaceDeletesTheSelectionWithoutTheClipboard", {"0:abcdef"}, "select 0 2 0 4", {Key(VK_BACK)}, {},
     "0:a^def", u"", false},
    {"DeleteDeletesTheSelectionWithoutTheClipboard", {"0:abcdef"}, "select 0 2 0 4", {Key(VK_DELETE)}, {},
     "0:a^def", u"", false},
    {"ShiftDeleteCuts", {"0:abcdef"}, "select 0 2 0 4", {Key(VK_DELETE, kShift)}, {}, "0:a^def", u"bc", false},
    {"CtrlXCuts", {"0:abcdef"}, "select 0 2 0 4", {Key(VK_X, kCtrl)}, {}, "0:a^def", u"bc", false},
    {"CtrlCCopiesAndLeavesTheText", {"0:abcdef"}, "select 0 2 0 4", {Key(VK_C, kCtrl)}, {}, "0:abc^def", u"bc", false},
    {"CutThenPasteElsewhere", {"0:abcdef"}, "select 0 2 0 4",
     {Key(VK_X, kCtrl), Key(VK_END), Key(VK_V, kCtrl)}, {}, "0:adefbc^", u"bc", false},
    {"ShiftInsertPastes", {"0:abcdef"}, "select 0 1 0 3", {Key(VK_INSERT, kCtrl), Key(VK_END), Key(VK_INSERT, kShift)},
     {}, "0:abcdefab^", u"ab", false},
    {"CtrlZUndoesAndCtrlShiftZRedoes", {"0:"}, "caret 0 1",
     {Char(u'a'), Char(u'b'), Key(VK_Z, kCtrl), Key(VK_Z, kCtrl), Key(VK_Z, kCtrlShift)}, {}, "0:a^", nullptr, false},
    {"AltBackspaceUndoes", {"0:"}, "caret 0 1", {Char(u'a'), Char(u'b'), Key(VK_BACK, kAlt)}, {}, "0:a^", nullptr,
     false},
    {"CtrlAltZIsNoUndo", {"0:"}, "caret 0 1", {Char(u'a'), Key(VK_Z, kCtrlAlt)}, {}, "0:a^", nullptr, false},
    {"UndoWithNothingToUndoBeeps", {"0:ab"}, "caret 0 2", {Key(VK_Z, kCtrl)}, {}, "0:a^b", nullptr, true},
    {"TabTypesTheSheetsSpacesWhenWanted", {"0:ab"}, "caret 0 2", {{VK_TAB, {}, u"\t"}}, {pgoWantTabs},
     "0:a        ^b", nullptr, false},
    {"CtrlTabTypesThemAlways", {"0:ab"}, "caret 0 2", {Key(VK_TAB, kCtrl)}, {}, "0:a        ^b", nullptr, false},
    {"EnterSplits", {"0:abcd"}, "caret 0 3", {Key(VK_RETURN)}, {}, "0:ab\n0:^cd", nullptr, false},
    {"ShiftEnterBreaksTheLine", {"0:abcd"}, "caret 0 3", {Key(VK_RETURN, kShift)}, {}, "0:ab\n>0:^cd", nullptr, false},
    {"EnterUnwantedDoesNothing", {"0:abcd"}, "caret 0 3", {Key(VK_RETURN)}, {pgoDoNotWantReturns}, "0:ab^cd", nullptr,
     false},
    {"ATypedReturnUnwantedBeeps", {"0:abcd"}, "caret 0 3", {{0, {}, u"\r"}}, {pgoDoNotWantReturns}, "0:ab^cd",
     nullptr, true},
    {"ShiftEnterUnwantedDoesNothing", {"0:abcd"}, "caret 0 3", {Key(VK_RETURN, kShift)}, {pgoDoNotWantShiftReturns},
     "0:ab^cd", nullptr, false},
    {"CtrlBackspaceDeletesAWord", {"0:one two"}, "caret 0 8", {Key(VK_BACK, kCtrl)}, {}, "0:one ^", nullptr, false},
    {"ShiftArrowsSelectAndTypingReplaces", {"0:abcd"}, "caret 0 1",
     {Key(VK_RIGHT, kShift), Key(VK_RIGHT, kShift), Char(u'x')}, {}, "0:x^cd", nullptr, false},
    {"AnArrowWithoutShiftCollapsesTheSelection", {"0:abcd"}, "select 0 2 0 4", {Key(VK_RIGHT), Char(u'x')}, {},
     "0:abcx^d", nullptr, false},
    {"ControlCharactersTypeNothing", {"0:ab"}, "caret 0 2", {{0, {}, u"\x01"}, {0, {}, u"\x7f"}}, {}, "0:a^b", nullptr,
     false},
    {"FunctionKeysLeaveTheSelection", {"0:abcd"}, "select 0 2 0 4", {Key(VK_F1), Key(VK_ESCAPE)}, {}, "0:abc^d", nullptr,
     false},
    // Alt with a key is a command or a menu's key, never text (a Persian layout's Alt+F
    // included); Ctrl alone neither. Ctrl and Alt together are AltGr, whose text types.
    {"AltWithALetterTypesNothing", {"0:ab"}, "caret 0 2",
     {{'K', kAlt, u"k"}, {'W', kAlt, u"w"}, {'F', kAlt, u"\u0628"}, {'K', kAltShift, u"K"}, {0, kAlt, u"!"}}, {},
     "0:a^b", nullptr, false},
    {"AltWithALetterKeepsTheSelection", {"0:abcd"}, "select 0 2 0 4", {{'K', kAlt, u"k"}}, {}, "0:abc^d", nullptr, false},
    {"CtrlWithALetterTypesNothing", {"0:ab"}, "caret 0 2", {{'K', kCtrl, u"k"}, {'K', kCtrlShift, u"K"}}, {}, "0:a^b",
     nullptr, false},
    {"AltGrTypesItsCharacters", {"0:ab"}, "caret 0 2",
     {{'Q', kCtrlAlt, u"@"}, {0, kCtrlAlt, u"\u00E9"}, {'E', kCtrlAlt, u"\u20AC"}, {'7', kCtrlAltShift, u"{"}}, {},
     "0:a@??{^b", nullptr, false},
    {"AltGrReplacesTheSelection", {"0:abcd"}, "select 0 2 0 4", {{'Q', kCtrlAlt, u"@"}}, {}, "0:a@^d", nullptr, false},
    {"ShiftTypesItsCharacter", {"0:ab"}, "caret 0 2", {{'K', kShift, u"K"}, {0, kShift, u"!"}}, {}, "0:aK!^b", nullptr,
     false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Editor, EditorKeyMap, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Tab and Shift+Tab where list paragraphs begin change their level (in a list of three
// levels); anywhere else Tab types. Shift+Tab comes with no text on X11, and with a tab
// where the window system types one.
class EditorTabAtLists : public EditorControl, public testing::WithParamInterface<TKeyCase> {};

// The fixture's list has one level, and two more make three (0 to 2). A third Tab at an item's
// start therefore finds no level left and beeps.
TEST_P(EditorTabAtLists, ChangesLevelsOrTypes) {
  const TKeyCase& c = GetParam();
  for (int level = 1; level < 3; ++level) f.sheet.ListStyles[f.listStyle].AddLevel().ListType = pglstDecimal;
  f.Load(c.doc);
  f.Data().EditorOptions = c.options;
  ASSERT_TRUE(RunEditScript(f.editor, c.setUp).Ok);
  const int beepsBefore = f.host.Beeps;
  for (const TStroke& s : c.strokes) Press(s);
  EXPECT_EQ(f.Describe(true), c.after);
  EXPECT_EQ(f.host.Beeps > beepsBefore, c.beeps);
}

// The same Tab in its three forms: plain with a tab's text, Shift+Tab without text and Shift+Tab
// with a tab's text. "ShiftTabGoesBack" presses both Shift forms after two Tabs and ends at level
// 0, so each form goes back one level.
const TStroke kTab{VK_TAB, {}, u"\t"}, kShiftTab{VK_TAB, kShift, u""}, kShiftTabTyping{VK_TAB, kShift, u"\t"};

// clang-format off
const TKeyCase kTabCases[] = {
    {"TabAtAListItemsStartGoesALevelDeeper", {"*0:one"}, "caret 1 1", {kTab, Char(u'x')}, {pgoWantTabs},
     "*1|0:x^one", nullptr, false},
    {"TabOnTheMarkerToo", {"*0:one"}, "caret 0 0", {kTab}, {pgoWantTabs}, "*1|0:one", nullptr, false},
    {"EachTabOneLevel", {"*0:one"}, "caret 1 1", {kTab, kTab}, {pgoWantTabs}, "*2|0:one", nullptr, false},
    {"TabAtTheLastLevelChangesNothingAndBeeps", {"*0:one"}, "caret 1 1", {kTab, kTab, kTab, Char(u'x')},
     {pgoWantTabs}, "*2|0:x^one", nullptr, true},
    {"ShiftTabGoesBack", {"*0:one"}, "caret 1 1", {kTab, kTab, kShiftTab, kShiftTabTyping}, {pgoWantTabs}, "*|0:one",
     nullptr, false},
    {"ShiftTabAtTheFirstLevelChangesNothingAndBeeps", {"*0:one"}, "caret 1 1", {kShiftTab, kShiftTabTyping},
     {pgoWantTabs}, "*|0:one", nullptr, true},
    {"TabInsideAListItemTypes", {"*0:one"}, "caret 1 2", {kTab}, {pgoWantTabs}, "*|0:o        ^ne", nullptr, false},
    {"TabAtAPlainParagraphsStartTypes", {"0:one"}, "caret 0 1", {kTab}, {pgoWantTabs}, "0:        ^one", nullptr, false},
    {"ShiftTabWithoutTextOutsideListsDoesNothing", {"0:one"}, "caret 0 1", {kShiftTab}, {pgoWantTabs}, "0:^one",
     nullptr, false},
    {"CtrlTabTypesAtAListItemsStart", {"*0:one"}, "caret 1 1", {Key(VK_TAB, kCtrl)}, {pgoWantTabs},
     "*|0:        ^one", nullptr, false},
    {"TabAtAListItemsStartWithoutTheOption", {"*0:one"}, "caret 1 1", {kTab}, {}, "*1|0:one", nullptr, false},
    {"TabOverWholeListParagraphs", {"*0:one", "*0:two", "0:three"}, "select 1 1 3 4", {kTab}, {pgoWantTabs},
     "*1|0:one\n*1|0:two^\n0:three", nullptr, false},
    {"ShiftTabOverWholeListParagraphs", {"*0:one", "*0:two"}, "select 1 1 3 4", {kTab, kShiftTab, kShiftTab},
     {pgoWantTabs}, "*|0:one\n*|0:two^", nullptr, true},
    {"TabOverListParagraphsUpToTheNextOnesText", {"*0:one", "*0:two", "*0:three"}, "select 1 1 5 1", {kTab},
     {pgoWantTabs}, "*1|0:one\n*1|0:two\n*|0:three", nullptr, false},
    {"TabOverPartOfAListItemReplacesIt", {"*0:one"}, "select 1 1 1 3", {kTab}, {pgoWantTabs}, "*|0:        ^e",
     nullptr, false},
    {"TabOverAListAndAPlainParagraphReplacesThem", {"*0:one", "0:two"}, "select 1 1 2 4", {kTab}, {pgoWantTabs},
     "*|0:        ^", nullptr, false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Editor, EditorTabAtLists, testing::ValuesIn(kTabCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorControl, TabAtAListItemsStartIsOneListStepOfUndo) {
  // One extra level, so Tab at the start of "one" can move it to level 1.
  f.sheet.ListStyles[f.listStyle].AddLevel().ListType = pglstDecimal;
  f.Load({"*0:one", "0:two"});
  f.Data().EditorOptions = {pgoWantTabs};
  ASSERT_TRUE(RunEditScript(f.editor, "caret 1 1").Ok);
  Press(kTab);
  ASSERT_EQ(f.Describe(), "*1|0:one\n0:two");
  // The level change is one step of the list kind rather than typing, and it still marks the
  // editor modified.
  EXPECT_EQ(f.Data().UndoStack.Count(), 1);
  EXPECT_EQ(f.Data().UndoStack.Last().GroupKind, pgukList);
  EXPECT_TRUE(f.editor.Modified);
  Press(Key(VK_Z, kCtrl));
  EXPECT_EQ(f.Describe(), "*|0:one\n0:two");
  f.editor.SetReadOnly(true);
  Press(kTab);
  EXPECT_EQ(f.Describe(), "*|0:one\n0:two") << "read-only: refused";
}

// Turning read-only on also makes links react, and turning it off makes them stop. Each stroke in
// the list, undo included, must beep, and the saved PGF must be unchanged after all of them.
TEST_F(EditorControl, ReadOnlyRefusesEveryEditWithABeepAndLinksReact) {
  f.Load({"0:ab|8:link"});
  (void)RunEditScript(f.editor, "caret 0 2");
  EXPECT_FALSE(f.editor.HypertextActive());
  f.editor.SetReadOnly(true);
  EXPECT_TRUE(f.editor.HypertextActive());
  const std::string before = Pgf();
  for (const TStroke& s :
       {Char(u'x'), Key(VK_BACK), Key(VK_DELETE), Key(VK_RETURN), Key(VK_V, kCtrl), Key(VK_Z, kCtrl)}) {
    const int beeps = f.host.Beeps;
    Press(s);
    EXPECT_GT(f.host.Beeps, beeps) << "key " << s.Vk;
  }
  EXPECT_EQ(Pgf(), before);
  f.editor.SetReadOnly(false);
  EXPECT_FALSE(f.editor.HypertextActive());
}

TEST_F(EditorControl, CtrlHeldActivatesLinksWhenAsked) {
  f.Load({"0:ab|8:link"});
  f.Data().EditorOptions.Include(pgoCtrlJumps);
  // With pgoCtrlJumps, holding Control makes links react until the key comes up again.
  Press(Key(VK_CONTROL, kCtrl));
  EXPECT_TRUE(f.editor.HypertextActive());
  f.editor.KeyUp(VK_CONTROL, {});
  EXPECT_FALSE(f.editor.HypertextActive());
}

TEST_F(EditorControl, OnChangingRefusesAndTheEventsOfAnEditComeInOrder) {
  f.Load({"0:ab", "p1:1:cd"});
  (void)RunEditScript(f.editor, "caret 0 3");
  std::vector<std::string> events;
  bool allow = false;
  // The handler records each call and answers with `allow`, so the same Delete can be refused and
  // then allowed.
  f.editor.OnChanging = [&](TCustomPagoraEdit&, bool& canEdit) {
    events.push_back("changing");
    canEdit = allow;
  };
  f.editor.OnCurParaStyleChanged = [&](TCustomPagoraEdit&) { events.push_back("para style"); };
  f.editor.OnCurTextStyleChanged = [&](TCustomPagoraEdit&) { events.push_back("text style"); };
  f.editor.OnCaretMove = [&](TCustomPagoraEdit&) { events.push_back("caret"); };
  f.editor.OnChange = [&](TCustomPagoraEdit& e) { events.push_back(e.Modified ? "change (modified)" : "change"); };
  Press(Key(VK_DELETE));
  // A refused edit raises only the asking event: no caret move, no change, and Modified stays
  // false.
  EXPECT_EQ(events, std::vector<std::string>{"changing"});
  EXPECT_EQ(f.Describe(true), "0:ab^\np1:1:cd");
  EXPECT_FALSE(f.editor.Modified);
  events.clear();
  allow = true;
  // Joining brings the second paragraph's text (another style) to the caret's right.
  Press(Key(VK_DELETE));
  Press(Key(VK_END));
  // The allowed Delete joins the paragraphs, giving caret, then change, with Modified already true
  // when OnChange runs. End then moves the caret into the joined style-1 text, so the text-style
  // event comes before that move's caret event.
  EXPECT_EQ(events, (std::vector<std::string>{"changing", "caret", "change (modified)", "text style", "caret"}));
  EXPECT_TRUE(f.editor.Modified);
}

TEST_F(EditorControl, AnInputLanguageChangeSelectsTheStyleInItsCharsetWhenAsked) {
  f.Load({"0:ab"});
  (void)RunEditScript(f.editor, "caret 0 2");
  // Without pgoAutoSwitchLang the language change must leave the active style alone.
  f.editor.InputLanguageChanged(RUSSIAN_CHARSET);
  EXPECT_EQ(f.editor.ActiveTextStyleNo(), 0) << "only with the option";
  f.Data().EditorOptions.Include(pgoAutoSwitchLang);
  const int styles = f.sheet.TextStyles.Count();
  // No style of the sheet has this charset yet, so a non-standard variant is appended at index
  // `styles`. The next change with the same charset finds it again instead of adding another.
  f.editor.InputLanguageChanged(RUSSIAN_CHARSET);
  const int variant = f.editor.ActiveTextStyleNo();
  EXPECT_EQ(variant, styles) << "a variant added once";
  EXPECT_EQ(f.sheet.TextStyles[variant].Charset, RUSSIAN_CHARSET);
  EXPECT_FALSE(f.sheet.TextStyles[variant].Standard);
  f.editor.SetActiveTextStyle(0);
  f.editor.InputLanguageChanged(RUSSIAN_CHARSET);
  EXPECT_EQ(f.editor.ActiveTextStyleNo(), variant) << "then found again";
  EXPECT_EQ(f.sheet.TextStyles.Count(), styles + 1);
}

TEST_F(EditorControl, AnEditRepaintsTheRowsItChangedAndWhatMovedBelowThem) {
  f.Load({"0:one", "0:two", "0:three", "0:four", "0:five"});
  (void)RunEditScript(f.editor, "caret 2 3");
  int top = 0, bottom = 0;
  // Taking the rows changed by the load empties that record, so what is measured below comes from
  // the key alone.
  f.Data().TakeChangedRows(top, bottom);  // the load's whole layout, repainted by whoever loaded
  const TSize client = f.host.Client;
  // Clears what the host recorded, presses the key and merges every invalidated rectangle into
  // one. `all.Right == 0` means no rectangle yet, so the first is taken whole. Repainting the
  // whole window would not count as a row repaint, so InvalidateAllCount must stay 0.
  auto repainted = [&](const TStroke& s) {
    f.host.Invalidated.clear();
    f.host.InvalidateAllCount = 0;
    Press(s);
    TRect all{0, 0, 0, 0};
    for (const TRect& r : f.host.Invalidated) {
      if (all.Right == 0) all = r;
      all.Top = std::min(all.Top, r.Top);
      all.Bottom = std::max(all.Bottom, r.Bottom);
      all.Right = std::max(all.Right, r.Right);
    }
    EXPECT_EQ(f.host.InvalidateAllCount, 0);
    return all;
  };
  // The tops of the third and fifth paragraphs. The caret is in the third, at "caret 2 3".
  const int third = f.Data().DrawItem(f.Data().FirstDrawItemOf(2)).Top;
  const int fifth = f.Data().DrawItem(f.Data().FirstDrawItemOf(4)).Top;
  // A character: the paragraph and its neighbours, not what lies further down.
  const TRect typed = repainted(Char(u'x'));
  EXPECT_LT(typed.Top, third);
  EXPECT_LE(typed.Bottom, fifth);
  EXPECT_GT(typed.Bottom, third);
  EXPECT_EQ(typed.Right, client.cx);
  // A new paragraph moves everything below it.
  const TRect split = repainted(Key(VK_RETURN));
  EXPECT_LT(split.Top, third);
  // Enter moves every later paragraph down, so the repaint reaches the window's bottom.
  EXPECT_EQ(split.Bottom, client.cy);
  // At the document's end too.
  (void)RunEditScript(f.editor, "caret 99 99");
  f.Data().TakeChangedRows(top, bottom);
  const int last = f.Data().DrawItem(f.Data().DrawItemCount() - 1).Top;
  const TRect atEnd = repainted(Char(u'y'));
  EXPECT_LE(atEnd.Top, last);
  EXPECT_GT(atEnd.Bottom, last);
}

TEST_F(EditorControl, FindsTheCaretItemOfAClass) {
  f.Load({"0:ab|8:link"});
  (void)RunEditScript(f.editor, "caret 1 2");
  TCustomPagoraEdit* editor = nullptr;
  int item = -1;
  auto isLinkText = [&](const TCustomPGItemInfo& i) { return i.IsText() && i.StyleNo == test::kLink; };
  // The predicate matches the link run under the caret. The editor that holds it is returned with
  // the item's index, and here that editor is the one asked.
  EXPECT_TRUE(f.editor.FindCaretItemOfClass(isLinkText, editor, item));
  EXPECT_EQ(editor, &f.editor);
  EXPECT_EQ(item, 1);
  EXPECT_FALSE(f.editor.FindCaretItemOfClass([](const TCustomPGItemInfo& i) { return !i.IsText(); }, editor, item));
  EXPECT_EQ(&f.editor.OutermostEditor(), &f.editor);
}

TEST_F(EditorControl, TabNavigationIsRefusedInAnEditor) {
  // Tab navigation is refused by throwing EPagoraError, while pgtnNone is still accepted.
  EXPECT_THROW(f.editor.SetTabNavigation(pgtnTab), EPagoraError);
  EXPECT_NO_THROW(f.editor.SetTabNavigation(pgtnNone));
}

TEST_F(EditorControl, ACompositionIsShownButNeverInTheDocumentAndItsCommitIsOneStep) {
  f.Load({"2:ab"});
  (void)RunEditScript(f.editor, "caret 0 2");
  const std::string before = Pgf();
  // Composition text is held by the editor only: the saved document and the undo history stay as
  // they were.
  f.editor.SetComposition(u"\u4F60h", 2);
  EXPECT_EQ(f.editor.Composition(), u"\u4F60h");
  EXPECT_EQ(Pgf(), before);
  EXPECT_FALSE(f.Data().CanUndo());
  EXPECT_TRUE(f.editor.CommitComposition(u"\u4F60\u597D"));
  EXPECT_TRUE(f.editor.Composition().empty());
  // The commit goes in at the caret, offset 2, between 'a' and 'b', and the composition is
  // emptied.
  EXPECT_EQ(f.Data().TextOfW(0), u"a\u4F60\u597Db");
  (void)f.editor.KeyDown(VK_Z, kCtrl);
  EXPECT_EQ(Pgf(), before) << "one undo takes the whole commit back";
  int cursor = -1;
  EXPECT_EQ(f.editor.SurroundingText(cursor), u"ab");
  // The surrounding text is the caret's paragraph, and the cursor counts one character, the 'a',
  // before the caret.
  EXPECT_EQ(cursor, 1);
}

TEST_F(EditorControl, AnInputMethodReplacesCharactersAroundTheCaretAsOneStep) {
  f.Load({"2:abcdef", "2:next"});
  (void)RunEditScript(f.editor, "caret 0 4");
  const std::string before = Pgf();
  // The caret at offset 4 stands after "abc". Two characters back starts after 'a'; three
  // characters from there are "bcd". After "XY" the caret is at 1 + 3 = 4, after "aXY".
  EXPECT_TRUE(f.editor.ReplaceAroundCaret(-2, 3, u"XY"));  // "bcd" becomes "XY"
  EXPECT_EQ(f.Data().TextOfW(0), u"aXYef");
  EXPECT_EQ(f.Data().Caret(), (TPGItemPosition{0, 4}));
  (void)f.editor.KeyDown(VK_Z, kCtrl);
  EXPECT_EQ(Pgf(), before);
  // Never beyond the caret's paragraph.
  EXPECT_TRUE(f.editor.ReplaceAroundCaret(-100, 1000, u""));
  EXPECT_EQ(f.Describe(), "2:\n2:next");
}

TEST_F(EditorControl, PasteTakesTheFirstFormatOfItsOrder) {
  f.Load({"0:ab"});
  (void)RunEditScript(f.editor, "caret 0 2");
  // Native format first: a piece of another document.
  test::TEditorFixture other;
  other.Load({"1:bold"});
  std::string stream;
  TPGFSaveArgs args;
  ASSERT_TRUE(SavePGFToStream(other.Data(), stream, args));
  std::string block(4, '\0');
  // The PGF clipboard block is a 4-byte little-endian length followed by the stream. The padding
  // after it lies outside that length and must be ignored.
  for (int i = 0; i < 4; ++i) block[static_cast<std::size_t>(i)] = static_cast<char>((stream.size() >> (8 * i)) & 0xFF);
  ASSERT_TRUE(clipboard.Open());
  clipboard.SetData(TClipFormat::PGF, block + stream + "padding after the block");
  clipboard.SetData(TClipFormat::RTF, "{\\rtf1 rtf}");
  clipboard.SetData(TClipFormat::UnicodeText, BytesFromU16(u"text"));
  clipboard.Close();
  f.editor.PasteClipboard();
  EXPECT_EQ(f.Describe(true), "0:a|1:bold^|0:b");
  // Without the native format: RTF when a reader is plugged in, else the text.
  clipboard.Formats.erase(clipboard.Formats.begin());
  std::string rtfSeen;
  // The inserter gets the RTF bytes as they were stored and inserts "R" itself. Once it is unset,
  // RTF is skipped and the Unicode text is pasted.
  f.editor.RTFInserter = [&](TCustomPagoraEdit& e, std::string_view data) {
    rtfSeen = data;
    return e.EditData().InsertTextAtCaretW(u"R");
  };
  f.editor.PasteClipboard();
  EXPECT_EQ(rtfSeen, "{\\rtf1 rtf}");
  f.editor.RTFInserter = nullptr;
  f.editor.PasteClipboard();
  // Both "R" and "text" land after "bold" in its style 1, the style at the caret after the first
  // paste.
  EXPECT_EQ(f.Describe(true), "0:a|1:boldRtext^|0:b");  // typed in the style at the caret
}

TEST_F(EditorControl, PastedParagraphsFillAnEmptyParagraphAndJoinTheCaretsParagraph) {
  f.Load({"0:hello world"});
  (void)RunEditScript(f.editor, "selectall");
  (void)f.editor.KeyDown(VK_X, kCtrl);
  EXPECT_EQ(f.Describe(), "0:");
  (void)f.editor.KeyDown(VK_V, kCtrl);
  // Cutting everything leaves one empty paragraph, and the pasted paragraph fills it instead of
  // adding a second one next to it.
  EXPECT_EQ(f.Describe(true), "0:hello world^") << "no empty paragraph left behind";
  (void)RunEditScript(f.editor, "caret 0 1");
  (void)f.editor.KeyDown(VK_V, kCtrl);
  // At offset 1 the pasted paragraph joins the caret's paragraph: its text goes in before "hello
  // world" rather than making a paragraph of its own.
  EXPECT_EQ(f.Describe(true), "0:hello world^hello world");
}

TEST_F(EditorControl, BadClipboardDataInsertsNothingBeepsAndKeepsTheHistory) {
  f.Load({"0:ab"});
  (void)RunEditScript(f.editor, "caret 0 2\ntype x");
  const std::string before = Pgf();
  const bool couldUndo = f.Data().CanUndo();
  test::TEditorFixture other;
  other.Load({"1:bold text", "p1:0:more"});
  std::string stream;
  TPGFSaveArgs args;
  ASSERT_TRUE(SavePGFToStream(other.Data(), stream, args));
  auto block = [](std::string_view pgf, std::uint32_t length) {
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
    return b + std::string(pgf);
  };
  // Cut inside the second paragraph's record header.
  const std::string half = stream.substr(0, stream.find("more") - 7);
  std::string hostile = stream;
  // Twelve bytes a third of the way in become a line break and the largest int value, followed by
  // a space.
  hostile.replace(hostile.size() / 3, 12, "\r\n2147483647 ");
  const struct {
    const char* name;
    TClipFormat format;
    std::string bytes;
  } cases[] = {
      {"length past the block", TClipFormat::PGF, block(stream, static_cast<std::uint32_t>(stream.size() + 1))},
      {"shorter than a length", TClipFormat::PGF, std::string("\x02\x00", 2)},
      {"truncated native data", TClipFormat::PGF, block(half, static_cast<std::uint32_t>(half.size()))},
      {"hostile native data", TClipFormat::PGF, block(hostile, static_cast<std::uint32_t>(hostile.size()))},
      {"a picture that cannot be decoded", TClipFormat::Bitmap, std::string("BM\x40\x00\x00\x00", 6) + "garbage"},
  };
  // Each bad payload must beep, change no byte of the document, keep undo as it was and leave
  // nothing to redo. A paste that partly inserted and then rolled back would fail the redo check.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clipboard.Formats = {{c.format, c.bytes}};
    const int beeps = f.host.Beeps;
    f.editor.PasteClipboard();
    EXPECT_GT(f.host.Beeps, beeps);
    EXPECT_EQ(Pgf(), before);
    EXPECT_EQ(f.Data().CanUndo(), couldUndo);
    EXPECT_FALSE(f.Data().CanRedo());
  }
  (void)f.editor.KeyDown(VK_Z, kCtrl);
  // Undo still takes back the typed "x", so none of the failed pastes added a step.
  EXPECT_EQ(f.Describe(true), "0:a^b") << "the typing before is still what undo takes back";
}

// Clearing the document and formatting it anew (a new document) with the focus kept: the
// caret stands where an empty document has it, not where a click put it in the old one.
TEST_F(EditorControl, ANewDocumentsCaretStandsAtItsStart) {
  TEditorFixture fresh;
  fresh.host.Focused = true;
  fresh.editor.FocusIn(false, false);
  ASSERT_TRUE(fresh.host.Caret.Visible);
  // A fresh focused editor gives the reference position of an empty document's caret.
  const TPoint start = fresh.host.Caret.Pos;

  f.host.Focused = true;
  f.editor.FocusIn(false, false);
  f.Load(std::vector<std::string>(12, "0:some line"));
  const int x = f.editor.LeftMargin + 30, y = f.host.Client.cy / 2;
  // A click half-way down twelve lines moves the caret well below that position, and the ASSERT_GT
  // on the next line checks this.
  f.editor.MouseDown(mbLeft, {ssLeft}, x, y);
  f.editor.MouseUp(mbLeft, {}, x, y);
  ASSERT_GT(f.host.Caret.Pos.Y, start.Y + 30);
  f.editor.Clear();
  f.editor.Format();
  EXPECT_EQ(f.host.Caret.Pos, start);
  EXPECT_TRUE(f.host.Caret.Visible);
  EXPECT_EQ(f.Data().CountItems(), 0) << "no paragraph before the first edit";
  Press(Char(u'x'));
  EXPECT_EQ(f.Describe(true), "0:x^");
  EXPECT_EQ(f.host.Caret.Pos.Y, start.Y) << "typing began where the caret stood";
  // The first character creates the paragraph on the caret's own row, and the caret moves right
  // past it.
  EXPECT_GT(f.host.Caret.Pos.X, start.X);
}

// Where the caret of an empty document stands follows the paragraph style it will get.
TEST_F(EditorControl, AnEmptyDocumentsCaretStandsWhereItsParagraphWillBegin) {
  f.sheet.ParaStyles[test::kParaThree].LeftIndent = 40;
  f.sheet.ParaStyles[test::kParaOther].Alignment = pgaRight;
  for (const int para : {test::kParaPlain, test::kParaThree, test::kParaOther, test::kParaRightToLeft}) {
    SCOPED_TRACE(para);
    TEditorFixture typed;
    typed.sheet.ParaStyles[test::kParaThree].LeftIndent = 40;
    typed.sheet.ParaStyles[test::kParaOther].Alignment = pgaRight;
    typed.host.Focused = true;
    // Focusing this empty document with the paragraph style set gives it its one paragraph. It is
    // the reference for where that paragraph's caret stands.
    typed.Data().SetActiveParaStyleNo(para);
    typed.editor.FocusIn(false, false);
    ASSERT_EQ(typed.Data().CountItems(), 1);

    f.editor.Clear();
    f.Data().SetActiveParaStyleNo(para);
    f.host.Focused = true;
    f.editor.Format();
    EXPECT_EQ(f.Data().CountItems(), 0);
    // `f`, cleared and formatted, still has no paragraph, yet its caret must match the typed
    // one's. This holds for plain, indented by 40, right-aligned and right-to-left paragraph
    // styles.
    EXPECT_EQ(f.Data().CaretRect(), typed.Data().CaretRect());
  }
}

TEST_F(EditorControl, MouseSelectionBecomesTheEditorsSelection) {
  f.Load({"0:abcdef"});
  // The drag runs from just inside the left margin to far past the text's end, so it covers all
  // six characters, offsets 1 to 7.
  f.editor.MouseDown(mbLeft, {ssLeft}, f.editor.LeftMargin + 1, f.editor.TopMargin + 2);
  f.editor.MouseMove({ssLeft}, f.editor.LeftMargin + 300, f.editor.TopMargin + 2);
  f.editor.MouseUp(mbLeft, {}, f.editor.LeftMargin + 300, f.editor.TopMargin + 2);
  EXPECT_EQ(f.Data().SelectionStart(), (TPGItemPosition{0, 1}));
  EXPECT_EQ(f.Data().SelectionEnd(), (TPGItemPosition{0, 7}));
  Press(Char(u'z'));
  // The mouse selection is the same selection typing replaces: all of "abcdef" becomes "z".
  EXPECT_EQ(f.Describe(true), "0:z^");
}

}  // namespace
}  // namespace pagora
