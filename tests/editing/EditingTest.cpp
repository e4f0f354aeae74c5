// The editing engine's rules, scenario by scenario, on documents described in a line each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditingTestSupport.h"
#include "editing/EditScript.h"
#include "model/DocumentCheck.h"

namespace pagora {
namespace {

using test::TEditorFixture;

// One scenario row: the document is written in the fixture's line notation, the caret start is
// counted as CaretAtChar counts, and `expected` is compared with Describe(true). A row that leaves
// out `beeps` expects no beep at all.
struct TScenario {
  const char* name;
  std::vector<std::string> document;
  int caretChar;         // where the caret starts (see CaretAtChar)
  int activeStyle;       // -1: as the caret gives it
  const char* script;    // operations, one a line
  const char* expected;  // the document afterwards, the caret shown as '^'
  int beeps = 0;
};

class EditingScenarios : public testing::TestWithParam<TScenario> {};

TEST_P(EditingScenarios, LeaveTheDocumentAsAWordProcessorWould) {
  const TScenario& s = GetParam();
  TEditorFixture f;
  f.Load(s.document);
  // UpdateCaret runs before the forced style is set. Otherwise a row's activeStyle could be
  // replaced by the style the caret gives, which is what -1 asks for.
  test::CaretAtChar(f.Data(), s.caretChar);
  f.Data().UpdateCaret();
  if (s.activeStyle >= 0) f.Data().SetActiveTextStyleNo(s.activeStyle);
  const TEditScriptResult result = RunEditScript(f.editor, s.script);
  // A script that fails to run stops the row here, because comparing documents after a half-run
  // script would report a confusing difference. The message tells which script line failed.
  ASSERT_TRUE(result.Ok) << result.Message;
  EXPECT_EQ(f.Describe(true), s.expected);
  EXPECT_EQ(f.host.Beeps, s.beeps);
  std::string why;
  // The text can print as expected while the items are unsound, for example a paragraph that
  // starts with a continuing item. This structural check catches that independently of `expected`.
  EXPECT_TRUE(CheckDocumentStructure(f.Data(), &why)) << why;
}

// Text offsets start at the item's first offset and Describe shows the caret before character
// Offset-1. So in "TypingReplacesTheSelection", "select 0 2 0 5" on "abcdef" covers b, c and d,
// leaving "aX^ef". In "PageBreakInsideTextSplitsTheParagraph" the first '^' of "^0:^cd" is the
// page-break prefix and the second is the caret. In the UTF-16 row, Describe prints every unit at
// or above 0x80 as '?', one per unit.
const TScenario kScenarios[] = {
    // Typing: into the caret's item, the next one, or a new one.
    {"TypingExtendsTheCaretItem", {"0:abc"}, 3, -1, "type xy", "0:abcxy^"},
    {"TypingInAnotherActiveStyleMakesANewItemThenExtendsIt", {"0:abc"}, 3, 1, "type x\ntype y", "0:abc|1:xy^"},
    {"TypingAtAnItemsEndGoesToTheNextItemInTheActiveStyle", {"0:abc|2:def"}, 3, 2, "type x", "0:abc|2:x^def"},
    {"TypingInsideAModifyProtectedItemIsRefused", {"3:abc"}, 1, -1, "type x", "3:a^bc", 1},
    {"TypingAtAModifyProtectedItemsEndMakesANewItem", {"3:abc"}, 3, 0, "type x", "3:abc|0:x^"},
    {"TypingIntoAConcatenationProtectedItemMakesANewItem", {"4:abc"}, 3, 4, "type x", "4:abc|4:x^"},
    {"TypingInsideAnItemOfAnotherStyleSplitsIt", {"0:abcd"}, 2, 1, "type x", "0:ab|1:x^|0:cd"},
    {"TypingReplacesTheSelection", {"0:abcdef"}, 0, -1, "select 0 2 0 5\ntype X", "0:aX^ef"},
    {"TypingIntoAnEmptyDocumentGivesItAnItem", {}, 0, -1, "type hi", "0:hi^"},
    {"UnicodeTextIsTypedAsUtf16", {"2:ab"}, 2, -1, "type \xC3\xA9\xE2\x82\xAC", "2:ab??^"},
    // Enter and Shift+Enter.
    {"EnterInsideTextSplitsTheParagraphKeepingItsStyle", {"p1:0:abcd"}, 2, -1, "key Enter", "p1:0:ab\np1:0:^cd"},
    {"EnterAtTheEndFollowsTheNextParagraphStyle", {"p2:0:abc"}, 3, -1, "key Enter", "p2:0:abc\np3:0:^"},
    {"EnterInTheMiddleKeepsTheParagraphStyle", {"p2:0:abcd"}, 2, -1, "key Enter", "p2:0:ab\np2:0:^cd"},
    {"EnterAtTheEndFollowsTheNextTextStyle", {"5:abc"}, 3, -1, "key Enter\ntype x", "5:abc\n1:x^"},
    {"EnterAtAParagraphsStartPutsAnEmptyParagraphBefore",
     {"0:abc", "0:def"},
     3,
     -1,
     "key Right\nkey Enter",
     "0:abc\n0:\n0:^def"},
    {"ShiftEnterStartsALineInTheParagraph", {"p1:0:abcd"}, 2, -1, "key Shift+Enter", "p1:0:ab\n>0:^cd"},
    {"EnterInAnEmptyListParagraphEndsTheList", {"*0:one", "*0:"}, 3, -1, "key Down\nkey Enter", "*|0:one\n0:^"},
    {"EnterInAListParagraphContinuesTheList", {"*0:one"}, 4, -1, "key Enter\ntype two", "*|0:one\n*|0:two^"},
    {"EnterIsRefusedInAReadOnlyParagraph", {"p4:0:abc"}, 1, -1, "key Enter", "p4:0:a^bc", 1},
    // Backspace and Delete.
    {"BackspaceJoinsParagraphsTakingTheFirstsStyle",
     {"p1:0:ab", "p2:0:cd"},
     2,
     -1,
     "key Right\nkey Backspace",
     "p1:0:ab^cd"},
    {"DeleteAtAParagraphsEndJoinsTheNext", {"p1:0:ab", "p2:1:cd"}, 2, -1, "key Delete", "p1:0:ab^|1:cd"},
    {"BackspaceAfterAListMarkerRemovesTheMarker", {"0:x", "*0:one"}, 1, -1, "key Right\nkey Backspace", "0:x\n0:^one"},
    {"LeftGoesOnInTheTextOfARightToLeftParagraph", {"p5:0:abc"}, 1, -1, "key Left\ntype x", "p5:0:abx^c"},
    {"RightGoesBackInTheTextOfARightToLeftParagraph", {"p5:0:abc"}, 2, -1, "key Right\ntype x", "p5:0:ax^bc"},
    // "ab" then a right-to-left run "CD", shown as "abDC": Right goes through it as shown.
    // (Typing takes the style of the run the caret moved into.)
    {"RightCrossesAReversedRunAsItIsShown", {"0:ab|7:CD"}, 2, -1, "key Right\ntype x", "0:ab|7:Cx^D"},
    {"RightReachesTheReversedRunsFarEnd", {"0:ab|7:CD"}, 2, -1, "key Right\nkey Right\ntype x", "0:ab|7:x^CD"},
    {"LeftFromTheFarEndComesBackThroughTheRun",
     {"0:ab|7:CD"},
     2,
     -1,
     "key Right\nkey Right\nkey Left\nkey Left\nkey Left\ntype y",
     "0:ay^b|7:CD"},
    {"BackspaceAtAReversedRunsFarEndDeletesTheCharacterBefore",
     {"0:ab|7:CD"},
     2,
     -1,
     "key Right\nkey Right\nkey Backspace",
     "0:a^|7:CD"},
    {"CtrlBackspaceDeletesBackToTheWordStart", {"0:one two three"}, 10, -1, "key Ctrl+Backspace", "0:one two ^ree"},
    {"BackspaceTakesAWholeSurrogatePair", {"2:a"}, 1, -1, "type \xF0\x9F\x98\x80\nkey Backspace", "2:a^"},
    {"DeleteInsideAModifyProtectedItemIsRefused", {"3:abc"}, 1, -1, "key Delete", "3:a^bc", 1},
    {"DeletingASelectionAcrossParagraphsKeepsTheFirstsStyle",
     {"p1:0:abc", "p2:0:def"},
     1,
     -1,
     "select 0 2 1 3\nkey Delete",
     "p1:0:a^f"},
    {"DeletingAWholeParagraphsTextLeavesItEmpty",
     {"0:abc", "0:def", "0:ghi"},
     3,
     -1,
     "select 1 1 1 4\nkey Delete",
     "0:abc\n0:^\n0:ghi"},
    {"DeletingEverythingLeavesOneEmptyParagraph",
     {"0:abc", "*1:def", "#", "0:ghi"},
     0,
     -1,
     "selectall\nkey Delete",
     "0:^"},
    {"DeletingASelectionMergesTheNeighbours", {"0:ab|1:cd|0:ef"}, 0, -1, "select 0 2 2 2\nkey Delete", "0:a^f"},
    // Styles.
    {"BoldOverPartOfAnItemSplitsIt", {"0:abcdef"}, 0, -1, "select 0 3 0 5\nbold", "0:ab|1:cd^|0:ef"},
    {"BoldTwiceRestoresTheItem", {"0:abcdef"}, 0, -1, "select 0 3 0 5\nbold\nbold", "0:abcd^ef"},
    {"BoldWithoutASelectionAppliesToWhatIsTypedNext", {"0:abc"}, 3, -1, "bold\ntype x", "0:abc|1:x^"},
    {"ParagraphStyleCoversTheSelectedParagraphs",
     {"0:ab", "0:cd", "0:ef"},
     0,
     -1,
     "select 0 2 1 2\nparastyle 1",
     "p1:0:ab\np1:0:c^d\n0:ef"},
    {"PageBreakInsideTextSplitsTheParagraph", {"0:abcd"}, 2, -1, "pagebreak", "0:ab\n^0:^cd"},
    // Undo and redo.
    {"UndoTakesBackOneTypedCharacter", {"0:"}, 0, -1, "type abc\nundo", "0:ab^"},
    {"UndoTwiceAndRedoOnce", {"0:"}, 0, -1, "type abc\nundo\nundo\nredo", "0:ab^"},
    {"TypingElsewhereStartsANewGroup", {"0:xy"}, 2, -1, "type ab\nkey Home\ntype c\nundo", "0:^xyab"},
    {"UndoOfEnterJoinsAgain", {"p1:0:abcd"}, 2, -1, "key Enter\nundo", "p1:0:ab^cd"},
    {"UndoOfADeletedSelectionRestoresIt",
     {"p1:0:abc", "p2:1:def"},
     0,
     -1,
     "select 0 2 1 3\nkey Delete\nundo",
     "p1:0:abc\np2:1:de^f"},
    {"UndoOfBoldRestoresTheSplitItems", {"0:abcdef"}, 0, -1, "select 0 3 0 5\nbold\nundo", "0:abcd^ef"},
    {"RedoAfterANewEditIsGone", {"0:"}, 0, -1, "type ab\nundo\ntype c\nredo", "0:ac^"},
};

// Each row's own name becomes the test name, so every name in kScenarios must be unique and made
// only of characters gtest accepts in test names.
INSTANTIATE_TEST_SUITE_P(Editing, EditingScenarios, testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UndoLimit, ZeroRecordsNothingAndTwoKeepsTheLastTwoOperations) {
  TEditorFixture f;
  f.Load({"0:"});
  // With a limit of zero, neither the typing nor the Enter may leave a step behind.
  f.editor.SetUndoLimit(0);
  (void)RunEditScript(f.editor, "type ab\nkey Enter");
  EXPECT_FALSE(f.Data().CanUndo());
  // From here four steps are made (x, Enter, y, Enter), one step for each typed character, so a
  // limit of two keeps only the last Enter and the "y".
  f.editor.SetUndoLimit(2);
  (void)RunEditScript(f.editor, "type x\nkey Enter\ntype y\nkey Enter");
  int undone = 0;
  while (f.Data().Undo()) ++undone;
  EXPECT_EQ(undone, 2);  // Enter, then "y" (one character per undo)
}

// Each move returns the direction in which the caret tried to leave the document, or pgdNone when
// it moved inside it. From (0,1), the document's first stop, Left reports pgdLeft while Right only
// moves. At the last stop (1,3), Right and Down report pgdRight and pgdDown, and Up from the first
// paragraph reports pgdUp.
TEST(CaretMovement, TriesToLeaveTheDocumentOnlyAtItsEnds) {
  TEditorFixture f;
  f.Load({"0:ab", "0:cd"});
  TPGEditPGData& d = f.Data();
  d.SetCaret(0, 1);
  EXPECT_EQ(d.MoveCaretLeft(false, false), pgdLeft);
  EXPECT_EQ(d.MoveCaretRight(false, false), pgdNone);
  EXPECT_EQ(d.MoveCaretHome(false, true), pgdTop);
  EXPECT_EQ(d.MoveCaretEnd(false, true), pgdBottom);
  // Item 1 holds "cd", whose offsets run from 1 to 3, so (1,3) is the document's very end.
  EXPECT_EQ(d.Caret(), (TPGItemPosition{1, 3}));
  EXPECT_EQ(d.MoveCaretRight(false, false), pgdRight);
  EXPECT_EQ(d.MoveCaretDown(false), pgdDown);
  d.SetCaret(0, 2);
  EXPECT_EQ(d.MoveCaretUp(false), pgdUp);
  // Page Down with less than a window of text below goes to the last stop.
  d.SetCaret(0, 2);
  EXPECT_EQ(d.MoveCaretPageDown(false), pgdBottom);
  EXPECT_EQ(d.Caret(), (TPGItemPosition{1, 3}));
  EXPECT_EQ(d.MoveCaretPageUp(false), pgdTop);
  EXPECT_EQ(d.Caret(), (TPGItemPosition{0, 1}));
}

// Offset 5 in "abcdef" stands after four characters. Down onto "x" can only reach its end, offset
// 2, but the next Down goes back to offset 5. The column is remembered from where the vertical
// move began, not from the short line.
TEST(CaretMovement, UpAndDownKeepTheColumn) {
  TEditorFixture f;
  f.Load({"0:abcdef", "0:x", "0:abcdef"});
  TPGEditPGData& d = f.Data();
  d.SetCaret(0, 5);
  d.MoveCaretDown(false);
  EXPECT_EQ(d.Caret(), (TPGItemPosition{1, 2}));  // the short line's end
  d.MoveCaretDown(false);
  EXPECT_EQ(d.Caret(), (TPGItemPosition{2, 5}));  // back in the column it started in
}

// CaretAtChar(4) puts the caret at offset 5 of "one two". Shift+Right then stays inside that
// paragraph, but Shift+Down crosses into "three four". From then on both ends snap to whole
// paragraphs: (0,1) and (1,11), since ten characters end at offset 11.
TEST(KeyboardSelection, ParagraphModeTakesWholeParagraphsOnceTheSelectionCrossesOne) {
  TEditorFixture f;
  f.sheet.SelectionMode = pgsmParagraph;
  f.Load({"0:one two", "0:three four", "0:five"});
  test::CaretAtChar(f.Data(), 4);
  (void)RunEditScript(f.editor, "key Shift+Right");
  EXPECT_EQ(f.Data().SelectionStart(), (TPGItemPosition{0, 5}));  // inside one paragraph: by character
  (void)RunEditScript(f.editor, "key Shift+Down");
  EXPECT_EQ(f.Data().SelectionStart(), (TPGItemPosition{0, 1}));
  EXPECT_EQ(f.Data().SelectionEnd(), (TPGItemPosition{1, 11}));
}

TEST(UndoLimit, TurningUndoOffForgetsTheHistoryThatLaterEditsWouldInvalidate) {
  TEditorFixture f;
  f.Load({"0:abc"});
  (void)RunEditScript(f.editor, "caret 0 4\ntype x\nkey Enter\ntype y");
  // While the limit is zero, the three Backspaces remove y, the paragraph join and x without being
  // recorded. The undo that follows has nothing to take back.
  f.editor.SetUndoLimit(0);
  (void)RunEditScript(f.editor, "key Backspace\nkey Backspace\nkey Backspace\nundo");
  EXPECT_FALSE(f.Data().CanUndo());
  EXPECT_EQ(f.Describe(true), "0:abc^");
  // Recording is switched on again. Undo of "z" must stop at "abc" instead of reaching the older
  // steps, which the unrecorded Backspaces made stale.
  f.editor.SetUndoLimit(-1);
  (void)RunEditScript(f.editor, "type z\nundo");
  EXPECT_EQ(f.Describe(true), "0:abc^");
}

// With room for one step, the Enter in the second paragraph must stay undoable. The Delete refused
// in the read-only first paragraph must not use up that one slot with an empty group.
// CaretAtChar(4) runs past "abc" and the empty item, so it lands at the document's end.
TEST(UndoLimit, ARefusedOperationsEmptyGroupCostsNoStep) {
  TEditorFixture f;
  f.Load({"p4:0:abc", "0:"});
  f.editor.SetUndoLimit(1);
  test::CaretAtChar(f.Data(), 4);
  (void)RunEditScript(f.editor, "key Enter");  // allowed: the second paragraph is not read-only
  test::CaretAtChar(f.Data(), 1);
  (void)RunEditScript(f.editor, "key Delete");  // refused: read-only
  EXPECT_TRUE(f.Data().CanUndo());
}

TEST(ListOperations, ApplyRemoveAndChangeLevelsOfTheSelectedParagraphsEachOneUndoStep) {
  TEditorFixture f;
  // A second list level lets ChangeListLevels(1) go one deeper exactly once; the second call has
  // nowhere to go.
  f.sheet.ListStyles[f.listStyle].AddLevel().ListType = pglstDecimal;
  f.Load({"0:one", "0:two", "0:three"});
  TPGEditPGData& d = f.Data();
  const std::string start = f.Describe();
  (void)RunEditScript(f.editor, "select 0 2 1 2");
  // The selection covers paragraphs 0 and 1. Applying the list inserts a marker item before each
  // of them, so afterwards items 0 and 2 are the markers and the caret's text moved from item 0 to
  // item 1.
  ASSERT_TRUE(d.ApplyListToSelection(f.listStyle, 0));
  EXPECT_EQ(f.Describe(true), "*|0:one\n*|0:t^wo\n0:three");
  EXPECT_EQ(d.SelectionStart(), (TPGItemPosition{1, 2}));  // the selection keeps its text
  ASSERT_TRUE(d.ChangeListLevels(1));
  EXPECT_EQ(d.ListMarkerInfo(0).LevelNo, 1);
  EXPECT_EQ(d.ListMarkerInfo(2).LevelNo, 1);
  EXPECT_FALSE(d.ChangeListLevels(1)) << "no level beyond the list's last";
  ASSERT_TRUE(d.RemoveListsFromSelection());
  EXPECT_EQ(f.Describe(), start);
  // Three operations, three undo steps, back to the plain paragraphs and forward again.
  ASSERT_TRUE(d.Undo());
  EXPECT_EQ(d.ListMarkerInfo(0).LevelNo, 1);
  ASSERT_TRUE(d.Undo());
  ASSERT_TRUE(d.Undo());
  EXPECT_EQ(f.Describe(), start);
  ASSERT_TRUE(d.Redo());
  EXPECT_EQ(f.Describe(), "*|0:one\n*|0:two\n0:three");
}

TEST(EditorOptions, StyleConversionClearsTagsOnlyWhenAskedAndUndoPutsThemBack) {
  // Both values of the option are run. Bold over "cd" splits the tagged item into three, and only
  // the middle one, whose style changed, may lose the tag.
  for (const bool clear : {true, false}) {
    SCOPED_TRACE(clear ? "clearing" : "keeping");
    TEditorFixture f;
    f.Load({"0:abcdef"});
    f.Data().EditorOptions.Set(pgoClearTagOnStyleApp, clear);
    f.Data().SetTagOf(0, TPGTag::Str("target"));
    (void)RunEditScript(f.editor, "select 0 3 0 5\nbold");
    ASSERT_EQ(f.Describe(), "0:ab|1:cd|0:ef");
    EXPECT_EQ(f.Data().TagOf(0), TPGTag::Str("target"));  // unchanged parts keep it
    EXPECT_EQ(f.Data().TagOf(1), clear ? TPGTag{} : TPGTag::Str("target"));
    EXPECT_EQ(f.Data().TagOf(2), TPGTag::Str("target"));
    (void)RunEditScript(f.editor, "undo");
    EXPECT_EQ(f.Describe(), "0:abcdef");
    EXPECT_EQ(f.Data().TagOf(0), TPGTag::Str("target"));
  }
}

TEST(EditorOptions, ALinkAtTheCaretShowsAsHoveredUnlessSwitchedOff) {
  TEditorFixture f;
  f.Load({"0:plain |8:link| after"});
  (void)RunEditScript(f.editor, "caret 1 2");
  EXPECT_EQ(f.editor.CaretLinkItem(), 1);
  (void)RunEditScript(f.editor, "caret 0 2");
  EXPECT_EQ(f.editor.CaretLinkItem(), -1);
  f.Data().EditorOptions.Include(pgoNoCaretHighlightJumps);
  (void)RunEditScript(f.editor, "caret 1 2");
  EXPECT_EQ(f.editor.CaretLinkItem(), -1);
}

}  // namespace
}  // namespace pagora
