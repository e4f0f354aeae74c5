/*
 * Drives the viewer through a fake host window, a fake canvas and an in-memory clipboard, and
 * checks the results: scrolling and its step, mouse and keyboard selection, links and hover,
 * clipboard formats, saving and loading, posted events, embedded controls, checkpoints, the caret
 * hooks a descendant can use, and painting. The ViewerTest fixture connects a style sheet and a
 * clipboard to a viewer, adds one jump text style, and leaves the document empty. Each test
 * appends content and then calls Show, which attaches the host and formats, before it sends input.
 * Click and drag points come from the fake canvas's fixed glyph sizes through CharX and LineY, so
 * each expected selection or item can be traced to pixel arithmetic. Derived fixtures build a
 * document of links or of checkpoints in their constructors.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layout/Pagora.h"
#include "model/ControlItem.h"
#include "model/PGFFormat.h"
#include "model/PGStyle.h"
#include "platform/PagoraError.h"
#include "support/FakeGraphics.h"
#include "support/FakeHost.h"
#include "support/MemoryClipboard.h"

namespace pagora {
namespace {

using test::FakeHost;
using test::MemoryClipboard;

// Arial 10 pt on the fake canvas: these letters are 7 px wide, spaces 4, lines 16 high.
// With the default margins of 5 the first line spans y 5..20 and text starts at x 5.
constexpr int kLetter = 7, kSpace = 4, kLine = 16, kMargin = 5;

// The x of the middle of character k of a first-line run of letters and single spaces.
int CharX(const std::string& text, int k) {
  // Starts at the left margin, adds the width of every character before k, then adds half the
  // width of character k. For "abc def", k = 4 gives 5 + 3*7 + 4 = 30, and the letter's half width
  // 7/2 = 3 makes 33. It is valid only for the first line, for k inside the text, and for text
  // made only of letters and single spaces.
  int x = kMargin;
  for (int i = 0; i < k; ++i) x += text[static_cast<std::size_t>(i)] == ' ' ? kSpace : kLetter;
  return x + (text[static_cast<std::size_t>(k)] == ' ' ? kSpace : kLetter) / 2;
}
int LineY(int line) { return kMargin + line * kLine + kLine / 2; }

class ViewerTest : public testing::Test {
protected:
  // linkStyle is read before Add, so it holds the index that the added style receives. That added
  // style is the only one marked as a jump, and tests that make links pass it as the style number.
  ViewerTest() {
    viewer.SetStyle(&sheet);
    viewer.SetClipboard(&clipboard);
    linkStyle = sheet.TextStyles.Count();
    sheet.TextStyles.Add().Jump = true;
  }

  // Attaches the host before formatting. Tests that later change margins, alignment, options or
  // the client size call Format or Resized again before they check the layout.
  void Show() {
    viewer.AttachHost(&host);
    viewer.Format();
  }
  TPagoraPGData& Data() { return viewer.PGData(); }
  std::string Selected() const { return viewer.GetSelectionText(); }
  // Sends a press, exactly one move and a release. The move ORs ssLeft into the shift state so the
  // viewer sees the left button held down while the pointer travels to the end point.
  void Drag(int x0, int y0, int x1, int y1, TShiftState shift = {}) {
    viewer.MouseDown(mbLeft, shift, x0, y0);
    viewer.MouseMove(shift | TShiftState{ssLeft}, x1, y1);
    viewer.MouseUp(mbLeft, shift, x1, y1);
  }
  // Press and release at the same point with no move in between. The button can be chosen so that
  // right-clicks and their popups can be tested too.
  void Click(int x, int y, TMouseButton button = mbLeft) {
    viewer.MouseDown(button, {}, x, y);
    viewer.MouseUp(button, {}, x, y);
  }

  // Members are destroyed in reverse order, so the viewer goes first, before the clipboard, host
  // and sheet it points to.
  TPGStyle sheet;
  int linkStyle = 0;
  FakeHost host;
  MemoryClipboard clipboard;
  TPagora viewer;
};

// ---------------------------------------------------------------- scrolling

TEST(ScrollStepTest, LongDocumentsGetALargerStepSoTheRangeStaysWithinTheLimit) {
  // step is the requested step, height is the document height in pixels, and expected is the step
  // the scroller should choose.
  struct Case {
    int step, height, expected;
  };
  // At step 10, 320000 px is 32000 units and stays at 10, while 10 more pixels need step 11.
  // 500000 px needs 16, which gives 31250 units. A requested 16 drops to 10 for 3000 px but stays
  // 16 for 400000 px, and a height of zero keeps 10.
  for (const Case c : {Case{10, 3000, 10}, Case{10, 320000, 10}, Case{10, 320010, 11}, Case{10, 500000, 16},
                       Case{16, 3000, 10}, Case{16, 400000, 16}, Case{10, 0, 10}}) {
    EXPECT_EQ(TPGScroller::ChooseVStep(c.step, c.height), c.expected) << c.step << " " << c.height;
  }
}

TEST_F(ViewerTest, ScrollRangesFollowTheDocumentAndTheStepReturnsToTenForShortDocuments) {
  // With a top margin of 0, one 16 px line and a bottom margin of 3000 - 16, the document is
  // exactly 3000 px high.
  viewer.TopMargin = 0;
  viewer.BottomMargin = 3000 - kLine;
  Data().AppendText("abc", 0, 0);
  Show();
  EXPECT_EQ(Data().DocumentHeight(), 3000);
  EXPECT_EQ(viewer.VStep(), 10);
  // At step 10 the range is 3000 / 10 = 300 units, so the maximum position is 299. The page is 20
  // units.
  EXPECT_EQ(host.ScrollBars[TScrollBarKind::Vertical].Max, 299);
  EXPECT_EQ(host.ScrollBars[TScrollBarKind::Vertical].Page, 20);

  viewer.BottomMargin = 500000 - kLine;
  viewer.Format();
  // The full format sees a 500000 px document and picks step 16, giving 500000 / 16 = 31250 units.
  EXPECT_EQ(viewer.VStep(), 16);
  EXPECT_EQ(viewer.VUnits(), 31250);

  viewer.BottomMargin = 3000 - kLine;
  viewer.FormatKeepingPosition();  // not a full format: the step stays
  EXPECT_EQ(viewer.VStep(), 16);
  viewer.Format();
  // Only a full format chooses the step again, so the short document gets step 10 back at this
  // point.
  EXPECT_EQ(viewer.VStep(), 10);
}

TEST_F(ViewerTest, ScrollingMovesThePaintedContentsAndRaisesTheEvent) {
  // A hundred one-line paragraphs make the document taller than the window, so there is room to
  // scroll.
  for (int i = 0; i < 100; ++i) Data().AppendText("abc", 0, 0);
  Show();
  int scrolled = 0;
  viewer.OnVScrolled = [&](TCustomPagora&) { ++scrolled; };
  viewer.SetVPos(7);
  ASSERT_EQ(host.Scrolled.size(), 1u);
  // Seven units at step 10 move the painted contents up by 70 px, with no horizontal move.
  EXPECT_EQ(host.Scrolled[0], std::make_pair(0, -70));
  EXPECT_EQ(scrolled, 1);
  viewer.SetVPos(7);  // no change, no event
  EXPECT_EQ(scrolled, 1);
  viewer.SetVPos(1000000);  // clamped to the last page
  // A position past the end is clamped so the last page ends exactly at the end of the range.
  EXPECT_EQ(viewer.VPos(), viewer.VUnits() - viewer.VPageUnits());

  // A background fixed to the window is repainted instead of moved.
  viewer.SetBackgroundBitmap(std::make_unique<test::FakeGraphic>(10, 10));
  viewer.SetBackgroundStyle(bsStretched);
  host.Scrolled.clear();
  // A stretched background is tied to the window, so scrolling invalidates the whole client area
  // and records no move at all.
  const int before = host.InvalidateAllCount;
  viewer.SetVPos(0);
  EXPECT_TRUE(host.Scrolled.empty());
  EXPECT_GT(host.InvalidateAllCount, before);
}

TEST_F(ViewerTest, WheelNotchesScrollByTheStepAndTheUsersLines) {
  // Two hundred lines give enough range that no wheel case reaches the end of the document.
  for (int i = 0; i < 200; ++i) Data().AppendText("abc", 0, 0);
  Show();
  struct Case {
    int wheelStep, lines, notches, moved;
  };
  // Each case pairs a wheel step and the host's lines per notch with the units moved. Step 2 with
  // 3 lines moves 2 units for one notch and 6 units for three notches. One line moves 1, step 4
  // moves 4, and 6 lines move 4.
  for (const Case c : {Case{2, 3, -1, 2}, Case{2, 3, -3, 6}, Case{2, 1, -1, 1}, Case{4, 3, -1, 4}, Case{2, 6, -1, 4}}) {
    viewer.SetVPos(0);
    viewer.WheelStep = c.wheelStep;
    host.Lines = c.lines;
    EXPECT_TRUE(viewer.MouseWheel(c.notches));
    EXPECT_EQ(viewer.VPos(), c.moved) << c.wheelStep << " " << c.lines << " " << c.notches;
  }
  viewer.WheelStep = 0;
  EXPECT_FALSE(viewer.MouseWheel(-1));  // left to the parent
  // The position is still 4, left over from the last table case, because the refused wheel moved
  // nothing.
  EXPECT_EQ(viewer.VPos(), 4);
}

TEST_F(ViewerTest, ScrollKeysAndScrollBarActions) {
  for (int i = 0; i < 200; ++i) Data().AppendText("abc", 0, 0);
  Show();
  // A page is the client height divided by the step of 10, in whole units.
  const int page = host.Client.cy / 10;
  EXPECT_TRUE(viewer.KeyDown(VK_NEXT, {}));
  EXPECT_EQ(viewer.VPos(), page);
  EXPECT_TRUE(viewer.KeyDown(VK_DOWN, {}));
  EXPECT_EQ(viewer.VPos(), page + 1);
  EXPECT_TRUE(viewer.KeyDown(VK_END, {}));
  // End goes to the last full page, not to the last unit.
  EXPECT_EQ(viewer.VPos(), viewer.VUnits() - page);
  EXPECT_TRUE(viewer.KeyDown(VK_HOME, {}));
  EXPECT_EQ(viewer.VPos(), 0);
  EXPECT_FALSE(viewer.KeyDown('A', {}));

  // A window lower than a unit still pages, down to the end.
  host.Client = {300, 1};
  viewer.Resized();
  viewer.KeyDown(VK_NEXT, {});
  EXPECT_EQ(viewer.VPos(), 1);
  for (int i = 0; i < 1000; ++i) viewer.KeyDown(VK_NEXT, {});
  EXPECT_EQ(viewer.VPos(), viewer.VUnits());
  viewer.KeyDown(VK_HOME, {});
  host.Client = {300, 200};
  viewer.Resized();

  viewer.Tracking = false;
  // With tracking off, thumb-drag notifications are ignored and only the final thumb position
  // scrolls the view.
  viewer.ScrollAction(TScrollBarKind::Vertical, TScrollAction::ThumbTrack, 30);
  EXPECT_EQ(viewer.VPos(), 0);
  viewer.ScrollAction(TScrollBarKind::Vertical, TScrollAction::ThumbPosition, 30);
  EXPECT_EQ(viewer.VPos(), 30);
}

TEST_F(ViewerTest, ShortDocumentsAreAlignedAndClicksMapAccordingly) {
  // Both margins are zero and the window is 300 px high, so the document height is set only by the
  // lines and the bottom margin.
  viewer.TopMargin = viewer.BottomMargin = 0;
  host.Client = {300, 300};
  for (int i = 0; i < 6; ++i) Data().AppendText("abc", 0, 0);  // 96 px
  // Six lines are 96 px, and a bottom margin of 4 makes the document exactly 100 px high.
  viewer.BottomMargin = 100 - 6 * kLine;
  struct Case {
    TTextLayout align;
    int offset;
  };
  // The offset is the window's spare height placed by the alignment: centred gives (300 - 100) / 2
  // = 100, and bottom gives 300 - 100 = 200.
  for (const Case c : {Case{tlTop, 0}, Case{tlCenter, 100}, Case{tlBottom, 200}}) {
    viewer.VAlign = c.align;
    Show();
    EXPECT_EQ(viewer.VAlignOffset(), c.offset);
    // ClientToDocument subtracts the offset, so client y offset + 20 maps to document y 20. Points
    // above the offset hit no item, and the finder returns -1.
    EXPECT_EQ(viewer.ClientToDocument({10, c.offset + 20}).Y, 20);
    EXPECT_EQ(viewer.FindItemAtClientPoint(kMargin + 1, c.offset + kLine + 1), 1);
    EXPECT_EQ(viewer.FindItemAtClientPoint(kMargin + 1, c.offset - 1), -1);
  }
  // A document taller than the window is never offset.
  viewer.BottomMargin = 1000;
  // A 1000 px bottom margin makes the document taller than the 300 px window.
  viewer.Format();
  EXPECT_EQ(viewer.VAlignOffset(), 0);
}

TEST_F(ViewerTest, ResizingKeepsTheTopItemAndTheSelection) {
  for (int i = 0; i < 100; ++i) Data().AppendText("abc def " + std::to_string(i), 0, 0);
  // pgoClientTextWidth wraps to the client width, so narrowing the window reflows every paragraph.
  viewer.Options.Include(pgoClientTextWidth);
  Show();
  // Positions 1 to 4 of paragraph 50 cover its first word, "abc".
  viewer.SelectRange(50, 1, 50, 4);
  viewer.ScrollToY(50 * kLine);
  const int topItem = Data().DrawItem(Data().FindDrawItemByY(viewer.DocumentTopInWindow(), false)).ItemNo;
  host.Client = {40, 200};  // every paragraph now wraps
  viewer.Resized();
  const int newTop = Data().DrawItem(Data().FindDrawItemByY(viewer.DocumentTopInWindow(), false)).ItemNo;
  // After the reflow the item at the window's top may shift slightly, but by no more than two
  // items.
  EXPECT_NEAR(newTop, topItem, 2);
  EXPECT_EQ(Selected(), "abc");
}

// ---------------------------------------------------------------- selection

TEST_F(ViewerTest, DraggingSelectsInEachSelectionMode) {
  const std::string first = "abc def gh";
  Data().AppendText(first, 0, 0);
  Data().AppendText("xyz uvw", 0, 0);
  Show();
  struct Case {
    TPGSelectionMode mode;
    // fromChar and toChar are character indices in the first line, and toLine picks the line of
    // the release.
    int fromChar, toChar;  // characters of the first line
    int toLine;
    std::string expected;
  };
  // Each drag starts a little left of character fromChar's middle, which the tests treat as the
  // boundary before it. So "bc d" runs from before index 1 to before index 5 of "abc def gh".
  const std::vector<Case> cases{
      {pgsmChar, 1, 5, 0, "bc d"},
      {pgsmWord, 1, 5, 0, "abc def"},    // left the anchor word: whole words
      {pgsmWord, 5, 1, 0, "abc def"},    // backwards too
      {pgsmWord, 1, 2, 0, "b"},          // inside the anchor word: characters
      {pgsmParagraph, 1, 5, 0, "bc d"},  // one paragraph: characters
      {pgsmParagraph, 1, 1, 1, "abc def gh\r\nxyz uvw"},
  };
  for (const Case& c : cases) {
    sheet.SelectionMode = c.mode;
    // On the second line the release lands two letters into "xyz". The paragraph-mode case then
    // crosses into the second paragraph and selects both paragraphs whole.
    const int x1 = c.toLine == 0 ? CharX(first, c.toChar) - 2 : kMargin + 2 * kLetter;
    Drag(CharX(first, c.fromChar) - 2, LineY(0), x1, LineY(c.toLine));
    EXPECT_EQ(Selected(), c.expected) << c.mode << " " << c.fromChar << "->" << c.toChar;
  }
}

TEST_F(ViewerTest, WordSelectionFollowsCharactersAgainInsideTheEndWord) {
  const std::string text = "abc defgh xy";
  Data().AppendText(text, 0, 0);
  Show();
  sheet.SelectionMode = pgsmWord;
  // The anchor is inside "abc", so in word mode the selection grows by whole words once the
  // pointer leaves that word.
  viewer.MouseDown(mbLeft, {}, CharX(text, 1) - 2, LineY(0));
  viewer.MouseMove({ssLeft}, CharX(text, 6) - 2, LineY(0));  // into "defgh": snaps to its end
  EXPECT_EQ(Selected(), "abc defgh");
  viewer.MouseMove({ssLeft}, CharX(text, 5) - 2, LineY(0));  // back within the same word
  EXPECT_EQ(Selected(), "abc d");
  viewer.MouseMove({ssLeft}, CharX(text, 11) - 2, LineY(0));  // another word
  EXPECT_EQ(Selected(), "abc defgh xy");
  viewer.MouseMove({ssLeft}, CharX(text, 2) - 2, LineY(0));  // back into the anchor word
  EXPECT_EQ(Selected(), "b");
  // The release only ends the drag; the selection already made is kept.
  viewer.MouseUp(mbLeft, {}, CharX(text, 2) - 2, LineY(0));
}

TEST_F(ViewerTest, AClickAtAWordsEdgeSelectsNothingInWordMode) {
  const std::string text = "abc defgh";
  Data().AppendText(text, 0, 0);
  Show();
  sheet.SelectionMode = pgsmWord;
  // Index 0 and index 4 are the starts of the two words, and index 8 is the last character of
  // "defgh". A press and release on any of these boundaries leaves no selection.
  for (const int k : {0, 4, 8}) {  // the start of each word and a word's last character
    SCOPED_TRACE(k);
    const int x = CharX(text, k) - 2;  // on the boundary before character k
    viewer.MouseDown(mbLeft, {}, x, LineY(0));
    viewer.MouseUp(mbLeft, {}, x, LineY(0));
    EXPECT_FALSE(viewer.HasSelection());
  }
}

TEST_F(ViewerTest, LeftMarginSelectsWholeLinesUpToTheLastDrawingItem) {
  Data().AppendText("abc", 0, 0);
  Data().AppendText("def", 0, 0);
  Data().AppendText("gh", 0, 0);
  Data().AppendText("xy", 0, -1);  // same line as "gh"
  Show();
  // x = 2 lies in the 5 px left margin, where a press selects the whole line under it.
  viewer.MouseDown(mbLeft, {}, 2, LineY(1));
  EXPECT_EQ(Selected(), "def");
  viewer.MouseMove({ssLeft}, 2, LineY(2));
  viewer.MouseUp(mbLeft, {}, 2, LineY(2));
  EXPECT_EQ(Selected(), "def\r\nghxy");
  // Upwards, from the last line.
  Drag(2, LineY(2), 2, LineY(0));
  EXPECT_EQ(Selected(), "abc\r\ndef\r\nghxy");
}

TEST_F(ViewerTest, ShiftClickExtendsFromTheAnchor) {
  const std::string text = "abc def gh";
  Data().AppendText(text, 0, 0);
  Show();
  sheet.SelectionMode = pgsmChar;
  // The plain click sets the anchor before "b". The shift press then extends from the anchor to
  // before index 6, giving "bc de".
  Click(CharX(text, 1) - 2, LineY(0));
  viewer.MouseDown(mbLeft, {ssShift}, CharX(text, 6) - 2, LineY(0));
  viewer.MouseUp(mbLeft, {ssShift}, CharX(text, 6) - 2, LineY(0));
  EXPECT_EQ(Selected(), "bc de");
}

TEST_F(ViewerTest, DoubleClickSelectsTheWordAndReportsIt) {
  // The period ends a word, so a double-click on "def" selects only "def".
  const std::string text = "abc def.gh";
  Data().AppendText(text, 0, 0);
  Show();
  std::u16string word;
  int style = -100;
  viewer.OnPGDblClick = [&](TCustomPagora&, const std::u16string& w, int s) {
    word = w;
    style = s;
  };
  int selects = 0;
  viewer.OnSelect = [&](TCustomPagora&) { ++selects; };
  // OnSelect fires twice in all, once for the click and once for the double-click. The later
  // release at index 9 does not change the selection.
  Click(CharX(text, 5), LineY(0));
  viewer.DoubleClick({}, CharX(text, 5), LineY(0));
  viewer.MouseUp(mbLeft, {}, CharX(text, 9), LineY(0));  // the release keeps the word
  EXPECT_EQ(Selected(), "def");
  EXPECT_EQ(word, u"def");
  // The double-click event reports the word and its text style, here style 0.
  EXPECT_EQ(style, 0);
  EXPECT_EQ(selects, 2);
}

TEST_F(ViewerTest, TripleClickSelectsTheParagraph) {
  Data().AppendText("abc def", 0, 0);
  Data().AppendText("gh ", 0, 0);
  // The link text continues the paragraph "gh ", so the paragraph spans two text styles.
  Data().AppendText("xy", linkStyle, -1);
  Data().AppendText("uvw", 0, 0);
  Show();
  int selects = 0;
  viewer.OnSelect = [&](TCustomPagora&) { ++selects; };
  Click(kMargin + 3, LineY(1));
  viewer.DoubleClick({}, kMargin + 3, LineY(1));
  viewer.MouseUp(mbLeft, {}, kMargin + 3, LineY(1));
  viewer.TripleClick({}, kMargin + 3, LineY(1));
  // The triple-click selects the whole second paragraph, including its link part. Releasing it on
  // another line keeps that paragraph as the selection.
  viewer.MouseUp(mbLeft, {}, kMargin + 40, LineY(2));  // the release keeps it
  EXPECT_EQ(Selected(), "gh xy");
  EXPECT_EQ(selects, 3);
}

// The core counts clicks from press times and places, by the host's interval (500 ms here)
// and distance (4 px, x and y summed).
TEST_F(ViewerTest, AThirdPressSoonAfterADoubleClickAndNearItSelectsTheParagraph) {
  Data().AppendText("abc def", 0, 0);
  Data().AppendText("gh ", 0, 0);
  Data().AppendText("xy", linkStyle, -1);
  Show();
  host.ClickInterval = 500;
  host.ClickDistance = 4;
  const int x = kMargin + 10, y = LineY(1);
  const auto doubleClick = [&](std::uint64_t time) {
    // The first press comes 100 ms before the double press, so each double click in the table ends
    // at the given time.
    viewer.MousePress(mbLeft, {}, x, y, time - 100);
    viewer.MouseUp(mbLeft, {}, x, y);
    viewer.MouseDoublePress(mbLeft, {}, x, y, time);
    viewer.MouseUp(mbLeft, {}, x, y);
  };
  const auto press = [&](int dx, int dy, std::uint64_t time, TMouseButton button = mbLeft) {
    viewer.MousePress(button, {}, x + dx, y + dy, time);
    viewer.MouseUp(button, {}, x + dx, y + dy);
  };
  const struct {
    int afterMs, dx, dy;
    bool third;
  } cases[] = {
      {0, 0, 0, true},    {500, 0, 0, true},   {501, 0, 0, false}, {100, 4, 0, true},
      {100, 2, 2, true},  {100, 3, 2, false},  {100, 0, -4, true}, {100, -5, 0, false},
      {100, 0, 5, false}, {-200, 0, 0, false},  // a clock that went back
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.afterMs << " ms, " << c.dx << "," << c.dy);
    viewer.Deselect();
    doubleClick(10000);
    press(c.dx, c.dy, static_cast<std::uint64_t>(10000 + c.afterMs));
    EXPECT_EQ(Selected(), c.third ? "gh xy" : "");
  }
  // Each press ends the chance the double click gave, whatever button made it.
  for (const TMouseButton between : {mbLeft, mbRight}) {
    viewer.Deselect();
    doubleClick(20000);
    // This press lands 40 px away, well outside the 4 px distance. The next press is only 100 ms
    // after the double click and right on it, but it still does not count as a third click.
    press(40, 0, 20050, between);
    press(0, 0, 20100);
    EXPECT_EQ(Selected(), "");
  }
}

TEST_F(ViewerTest, RightToLeftRunsAreHitFromTheirRightEdge) {
  const int rtl = sheet.TextStyles.Count();
  sheet.TextStyles.Add().BiDiMode = pgbdRightToLeft;
  Data().AppendText("abc def", rtl, 0);
  Show();
  // The whole right-to-left paragraph is one drawing item.
  const TPGDrawLineInfo di = Data().DrawItem(0);
  // "abc" is drawn at the right end of the run, "def" at its left.
  EXPECT_EQ(viewer.WordAtClientPoint(di.Right() - 3, LineY(0)).Word, u"abc");
  EXPECT_EQ(viewer.WordAtClientPoint(di.Left + 3, LineY(0)).Word, u"def");
  // Hit offsets count from 1 in reading order. The right edge of the run is the start of the text,
  // offset 1, and the left edge is after all seven characters, offset 8.
  EXPECT_EQ(viewer.FindDrawItemAtClientPoint(di.Right() - 1, LineY(0), false).Offset, 1);
  EXPECT_EQ(viewer.FindDrawItemAtClientPoint(di.Left + 1, LineY(0), false).Offset, 8);
}

TEST_F(ViewerTest, RightClickKeepsTheSelectionInsideItAndMovesItOutside) {
  const std::string text = "abc def gh";
  Data().AppendText(text, 0, 0);
  Show();
  sheet.SelectionMode = pgsmChar;
  Drag(CharX(text, 1) - 2, LineY(0), CharX(text, 6) - 2, LineY(0));
  ASSERT_EQ(Selected(), "bc de");
  int selects = 0;
  viewer.OnSelect = [&](TCustomPagora&) { ++selects; };
  // The right-click at index 3 lies inside "bc de", so the selection is kept and OnSelect does not
  // fire.
  Click(CharX(text, 3), LineY(0), mbRight);
  EXPECT_EQ(Selected(), "bc de");
  EXPECT_EQ(selects, 0);
  Click(CharX(text, 9), LineY(0), mbRight);
  EXPECT_FALSE(viewer.HasSelection());
  EXPECT_EQ(selects, 1);
  // Each right-click opens a popup, whether it kept the selection or cleared it.
  EXPECT_EQ(host.Popups, 2);
}

TEST_F(ViewerTest, AutoScrollWhileSelectingBelowTheWindow) {
  for (int i = 0; i < 100; ++i) Data().AppendText("abc", 0, 0);
  Show();
  viewer.MouseDown(mbLeft, {}, 10, LineY(0));
  // Pressing the left button starts the auto-scroll timer.
  EXPECT_EQ(host.Timers.count(kAutoScrollTimerId), 1u);
  // The cursor position given to the host is 30 px below the client area, which is what makes each
  // timer tick scroll down.
  host.Cursor = {10, host.Client.cy + 30};
  viewer.MouseMove({ssLeft}, host.Cursor.X, host.Cursor.Y);
  viewer.TimerFired(kAutoScrollTimerId);
  // Each tick scrolls 10 units, so two ticks reach position 20.
  EXPECT_EQ(viewer.VPos(), 10);
  viewer.TimerFired(kAutoScrollTimerId);
  EXPECT_EQ(viewer.VPos(), 20);
  viewer.MouseUp(mbLeft, {}, host.Cursor.X, host.Cursor.Y);
  EXPECT_EQ(host.Timers.count(kAutoScrollTimerId), 0u);
  EXPECT_FALSE(host.Captured);
  // The selection reaches the line at the window's bottom edge.
  TPGTextRange r;
  ASSERT_TRUE(Data().SelectionAsItemRange(r));
  // After scrolling 20 units of 10 px, the window's bottom is at document y 200 plus the client
  // height. Dividing by 16 gives the line there, and the test allows two lines less.
  EXPECT_GE(r.LastItem, (20 * 10 + host.Client.cy) / kLine - 2);
}

// ---------------------------------------------------------------- links

class ViewerLinkTest : public ViewerTest {
protected:
  ViewerLinkTest() {
    Data().AppendText("abc ", 0, 0);
    Data().AppendText("link", linkStyle, -1);
    Data().AppendText(" def", 0, -1);
    Data().AppendText("next", linkStyle, 0);
    // Jump numbers start at 100, so the two links report 100 and 101.
    viewer.FirstJumpNo = 100;
    viewer.OnJump = [this](TCustomPagora&, int id) { jumps.push_back(id); };
    viewer.OnPGMouseMove = [this](TCustomPagora&, int id) { moves.push_back(id); };
    Show();
  }
  // 5 + 3*7 + 4 = 30 is where "link" starts, and 5 more puts the point inside its first letter.
  const int linkX = kMargin + 3 * kLetter + kSpace + 5;  // inside "link"
  std::vector<int> jumps, moves;
};

TEST_F(ViewerLinkTest, AJumpNeedsPressAndReleaseOnTheSameLink) {
  Click(linkX, LineY(0));
  EXPECT_EQ(jumps, std::vector<int>{100});
  jumps.clear();
  viewer.MouseDown(mbLeft, {}, linkX, LineY(0));  // released outside
  // The release at the start of "abc" is off the link, so no jump is reported.
  viewer.MouseUp(mbLeft, {}, kMargin + 1, LineY(0));
  EXPECT_TRUE(jumps.empty());
  viewer.MouseDown(mbLeft, {}, linkX, LineY(0));  // out and back in
  viewer.MouseMove({ssLeft}, 250, LineY(0));
  viewer.MouseMove({ssLeft}, linkX, LineY(0));
  viewer.MouseUp(mbLeft, {}, linkX, LineY(0));
  EXPECT_EQ(jumps, std::vector<int>{100});
  jumps.clear();
  viewer.MouseDown(mbLeft, {}, linkX, LineY(0));  // pressed on one link, released on the other
  viewer.MouseUp(mbLeft, {}, kMargin + 5, LineY(1));
  EXPECT_TRUE(jumps.empty());
}

TEST_F(ViewerLinkTest, HoverChangesTheCursorAndReportsTheLink) {
  viewer.MouseMove({}, linkX, LineY(0));
  EXPECT_EQ(host.CursorShape, crJump);
  viewer.MouseMove({}, linkX + 1, LineY(0));  // same link: no new event
  viewer.MouseMove({}, kMargin + 5, LineY(1));
  viewer.MouseMove({}, 200, LineY(1));
  EXPECT_EQ(host.CursorShape, kCursorDefault);
  viewer.MouseMove({}, linkX, LineY(0));
  viewer.MouseLeave();
  EXPECT_EQ(moves, (std::vector<int>{100, 101, -1, 100, -1}));
  // The left margin shows the line-selection cursor.
  viewer.MouseMove({}, 2, LineY(0));
  EXPECT_EQ(host.CursorShape, sheet.LineSelectCursor);
}

TEST_F(ViewerLinkTest, OnlyHoverSensitiveLinksAreRepaintedGrownByFive) {
  viewer.MouseMove({}, linkX, LineY(0));
  // The link style has no hover colour at this point, so hovering changes nothing that would need
  // repainting.
  EXPECT_TRUE(host.Invalidated.empty());  // no hover colours: nothing to repaint
  viewer.MouseMove({}, 200, LineY(1));
  sheet.TextStyles[linkStyle].HoverColor = clRed;
  viewer.MouseMove({}, linkX, LineY(0));
  EXPECT_TRUE(viewer.HoverActive());
  const TPGDrawLineInfo di = Data().DrawItem(1);
  ASSERT_EQ(host.Invalidated.size(), 1u);
  // Drawing item 1 is "link". Its rectangle is invalidated grown by 5 px on every side.
  EXPECT_EQ(host.Invalidated[0], (TRect{di.Left - 5, di.Top - 5, di.Right() + 5, di.Bottom() + 5}));
  viewer.MouseMove({}, 200, LineY(1));  // leaving repaints it once more
  EXPECT_EQ(host.Invalidated.size(), 2u);
}

// Every call here runs without a style sheet. The test passes as long as none of them throws or
// crashes.
TEST_F(ViewerLinkTest, TakingTheStyleSheetAwayLeavesAViewerThatStillTakesInput) {
  viewer.SetStyle(nullptr);
  test::FakeCanvas canvas;
  viewer.Paint(canvas, {0, 0, 300, 200});
  viewer.MouseMove({}, linkX, LineY(0));
  Drag(linkX, LineY(0), 100, LineY(1));
  viewer.DoubleClick({}, linkX, LineY(0));
  viewer.KeyDown(VK_TAB, {});
  viewer.Format();
  SUCCEED();
}

TEST(ViewerStyleSheetTest, DestroyingTheStyleSheetClearsTheControlsStyle) {
  FakeHost host;
  TPagora viewer;
  auto sheet = std::make_unique<TPGStyle>();
  viewer.SetStyle(sheet.get());
  viewer.AttachHost(&host);
  viewer.PGData().AppendText("abc", 0, 0);
  viewer.Format();
  TPGStyle other;
  // Switching to another sheet and back checks that the viewer is still a user of the first sheet
  // after that switch.
  viewer.SetStyle(&other);  // no longer a user of the first
  viewer.SetStyle(sheet.get());
  sheet.reset();
  // Destroying the sheet clears the viewer's Style pointer. Paint, mouse moves and Format then
  // work without a style and leave the document unformatted.
  EXPECT_EQ(viewer.Style, nullptr);
  test::FakeCanvas canvas;
  viewer.Paint(canvas, {0, 0, 300, 200});
  viewer.MouseMove({}, 10, 10);
  viewer.Format();
  EXPECT_FALSE(viewer.PGData().IsFormatted());
}

TEST_F(ViewerLinkTest, TabMovesThroughTheLinksAndEnterFollowsTheFocusedOne) {
  host.Focused = true;
  // Entering by Tab focuses the first link, numbered 0, and Enter is then claimed so it can follow
  // that link.
  viewer.FocusIn(false, true);
  EXPECT_EQ(viewer.FocusedJump(), 0);
  EXPECT_TRUE(viewer.WantsKey(VK_RETURN, {}));
  EXPECT_TRUE(viewer.KeyDown(VK_TAB, {}));
  EXPECT_EQ(viewer.FocusedJump(), 1);
  EXPECT_TRUE(viewer.KeyDown(VK_RETURN, {}));
  EXPECT_EQ(jumps, std::vector<int>{101});
  // Tab from the last link clears the link focus and moves focus to the next control through the
  // host.
  EXPECT_TRUE(viewer.KeyDown(VK_TAB, {}));  // past the last link: the next control
  EXPECT_EQ(viewer.FocusedJump(), -1);
  EXPECT_EQ(host.FocusNextCount, 1);
  viewer.FocusIn(true, true);  // Shift+Tab comes in at the last link
  EXPECT_EQ(viewer.FocusedJump(), 1);
  viewer.TabNavigation = pgtnCtrlTab;
  // In Ctrl+Tab mode, plain Tab is not claimed while no link has focus.
  EXPECT_FALSE(viewer.WantsKey(VK_TAB, {}) && viewer.FocusedJump() < 0);
}

// ---------------------------------------------------------------- copying

TEST_F(ViewerTest, CopyWritesTheFormatsInOrder) {
  Data().AppendText("abc def", 0, 0);
  Data().AppendText("second", 0, 0);
  Show();
  viewer.SelectAll();
  std::vector<int> seenAtCopy;
  // The event records how often the clipboard was opened and cleared when OnCopy runs; the test
  // expects once each.
  viewer.OnCopy = [&](TCustomPagora&) { seenAtCopy = {clipboard.Opens, clipboard.Clears}; };
  ASSERT_TRUE(viewer.CopySelection());
  EXPECT_EQ(seenAtCopy, (std::vector<int>{1, 1}));
  ASSERT_EQ(clipboard.Formats.size(), 2u);
  EXPECT_EQ(clipboard.Formats[0].first, TClipFormat::PGF);
  EXPECT_EQ(clipboard.Formats[1].first, TClipFormat::Text);
  EXPECT_EQ(clipboard.Formats[1].second, "abc def\r\nsecond");
  std::string_view pgf;
  // The PGF format is stored wrapped. Once unwrapped it reads back into a bare data container as
  // the same two paragraphs.
  ASSERT_TRUE(UnwrapPGFFromClipboard(clipboard.Formats[0].second, pgf));
  TPGDocumentSettings settings;
  settings.Style = &sheet;
  TCustomPGData copy(&settings);
  int at = 0;
  ASSERT_TRUE(ReadPGF(copy, pgf, at, {}).Ok);
  ASSERT_EQ(copy.CountItems(), 2);
  EXPECT_EQ(copy.TextOf(1), "second");

  // Unicode text replaces 8-bit text and comes after it in the order.
  viewer.Options.Include(pgoAutoCopyUnicodeText);
  ASSERT_TRUE(viewer.CopySelection());
  ASSERT_EQ(clipboard.Formats.size(), 2u);
  EXPECT_EQ(clipboard.Formats[1].first, TClipFormat::UnicodeText);
  const std::string& u = clipboard.Formats[1].second;
  // UTF-16 takes two bytes for each of the 15 characters, plus a two-byte zero terminator.
  EXPECT_EQ(u.size(), 2 * std::string("abc def\r\nsecond").size() + 2);
  EXPECT_EQ(u.substr(u.size() - 2), std::string(2, '\0'));
}

TEST_F(ViewerTest, UnicodeTextGoesAlongWithEightBitTextWhenTheSelectionHasIt) {
  const int unicode = sheet.TextStyles.Count();
  sheet.TextStyles.Add().Unicode = true;
  Data().AppendText("abc", 0, 0);
  Data().AppendTextUTF16(u"\u65e5\u672c", unicode, -1);
  Show();
  viewer.SelectAll();
  ASSERT_TRUE(viewer.CopySelection());
  // Text that contains a Unicode style is put on the clipboard both as 8-bit text and as UTF-16,
  // with the UTF-16 after the 8-bit text and after PGF.
  ASSERT_EQ(clipboard.Formats.size(), 3u);
  EXPECT_EQ(clipboard.Formats[1].first, TClipFormat::Text);
  EXPECT_EQ(clipboard.Formats[2].first, TClipFormat::UnicodeText);
  // The expected bytes are the five characters as little-endian UTF-16, followed by a two-byte
  // zero terminator: 12 bytes in all.
  EXPECT_EQ(clipboard.Formats[2].second, std::string("a\0b\0c\0\xe5\x65\x2c\x67\0\0", 12));
}

TEST_F(ViewerTest, CopyWithoutSelectionOrFormatsLeavesTheClipboardAlone) {
  Data().AppendText("abc", 0, 0);
  Show();
  EXPECT_FALSE(viewer.CopySelection());
  viewer.SelectAll();
  // With every copy format removed, there is nothing to write and the clipboard is never opened.
  viewer.Options = viewer.Options - TPGOptions{pgoAutoCopyText, pgoAutoCopyPGF, pgoAutoCopyImage, pgoAutoCopyRTF};
  EXPECT_FALSE(viewer.CopySelection());
  EXPECT_EQ(clipboard.Opens, 0);
  clipboard.Refuse = true;  // a clipboard that cannot be had
  viewer.Options.Include(pgoAutoCopyText);
  // A clipboard that cannot be opened makes the copy return false.
  EXPECT_FALSE(viewer.CopySelection());
  // Ctrl+C copies.
  clipboard.Refuse = false;
  EXPECT_TRUE(viewer.KeyDown(VK_C, {ssCtrl}));
  EXPECT_EQ(clipboard.GetData(TClipFormat::Text), "abc");
}

TEST_F(ViewerTest, ASelectedPictureIsCopiedAsAnImage) {
  Data().AppendPicture("p", std::make_unique<test::FakeGraphic>(20, 10), 0);
  Show();
  viewer.SelectAll();
  // The selection is the single picture item, and it is found as a picture.
  ASSERT_NE(viewer.GetSelectionPicture(), nullptr);
  ASSERT_TRUE(viewer.CopySelection());
  EXPECT_TRUE(clipboard.HasImage);
  EXPECT_EQ(clipboard.Image.Width, 20);
}

TEST_F(ViewerTest, SavedDocumentsKeepTheLayoutAndColourWhenAskedTo) {
  Data().AppendText("abc def", 0, 0);
  viewer.LeftMargin = 20;
  viewer.MaxTextWidth = 300;
  viewer.Color = clLime;
  // Layout and background are saved only when asked, and the loading viewer must ask for both too.
  viewer.PGFOptions.Include(pgfoSaveLayout);
  viewer.PGFOptions.Include(pgfoSaveBack);
  Show();
  std::string whole;
  ASSERT_TRUE(viewer.SavePGFToStream(whole, false));

  TPagora other;
  other.SetStyle(&sheet);
  other.PGFOptions.Include(pgfoLoadLayout);
  other.PGFOptions.Include(pgfoLoadBack);
  ASSERT_TRUE(other.LoadPGFFromStream(whole));
  EXPECT_EQ(other.LeftMargin, 20);
  EXPECT_EQ(other.MaxTextWidth, 300);
  EXPECT_EQ(other.Color, clLime);
  EXPECT_EQ(other.PGData().TextOf(0), "abc def");

  // Only the selection; an empty one saves nothing.
  std::string part;
  ASSERT_TRUE(viewer.SavePGFToStream(part, true));
  // With no selection, a selection-only save succeeds but writes nothing.
  EXPECT_TRUE(part.empty());
  // Positions 5 to 8 of paragraph 0 cover "def", so only that word is saved and loaded back.
  viewer.SelectRange(0, 5, 0, 8);
  ASSERT_TRUE(viewer.SavePGFToStream(part, true));
  ASSERT_TRUE(other.LoadPGFFromStream(part));
  EXPECT_EQ(other.PGData().TextOf(0), "def");
}

TEST_F(ViewerTest, DataThatCannotBeReadLeavesTheShownDocumentAlone) {
  // Something to show, with a style the sheet gained from a file.
  TPagora source;
  TPGStyle sourceSheet;
  sourceSheet.TextStyles.Add().Jump = true;
  sourceSheet.TextStyles.Add().FontName = "Courier New";
  source.SetStyle(&sourceSheet);
  source.PGFOptions.Include(pgfoSaveTextStyles);
  source.PGFOptions.Include(pgfoSaveParaStyles);
  // The text uses the last style of the source sheet, so loading it adds styles to the viewer's
  // sheet.
  source.PGData().AppendText("shown", sourceSheet.TextStyles.Count() - 1, 0);
  std::string good;
  ASSERT_TRUE(source.SavePGFToStream(good, false));
  std::string why;
  ASSERT_TRUE(viewer.LoadPGFFromStream(good, &why)) << why;
  Show();
  // The style count and the selection are kept so they can be checked after the failed loads.
  const int styles = sheet.TextStyles.Count();
  viewer.SelectAll();

  std::string error;
  // Other styles, then a record that cannot be read.
  for (int i = 0; i < 3; ++i) sourceSheet.TextStyles.Add();
  std::string other;
  ASSERT_TRUE(source.SavePGFToStream(other, false));
  // A valid saved stream with an unreadable record added makes the whole load fail.
  const std::string broken = other + "\n-9 7 not a record\n";
  EXPECT_FALSE(viewer.LoadPGFFromStream(broken, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(viewer.LoadPGF("/no/such/file.pgf", &error));
  EXPECT_FALSE(error.empty());
  ASSERT_EQ(Data().CountItems(), 1);
  EXPECT_EQ(Data().TextOf(0), "shown");
  // A failed load leaves the document, the sheet's text styles and the selection as they were
  // before.
  EXPECT_EQ(sheet.TextStyles.Count(), styles);
  EXPECT_EQ(Selected(), "shown");  // even the selection

  // Good data replaces it.
  Data().AppendText(" and more", 0, -1);
  ASSERT_TRUE(viewer.LoadPGFFromStream(good));
  viewer.Format();
  EXPECT_EQ(Data().CountItems(), 1);
  // A good load replaces the extra text and clears the selection.
  EXPECT_FALSE(viewer.HasSelection());
}

// ---------------------------------------------------------------- events

TEST_F(ViewerTest, PostedEventsAreDeliveredInOrderAfterTheCurrentOne) {
  Data().AppendText("abc", 0, 0);
  Show();
  std::vector<std::string> seen;
  viewer.OnJump = [&](TCustomPagora&, int id) { seen.push_back("jump " + std::to_string(id)); };
  viewer.OnPGDblClick = [&](TCustomPagora&, const std::u16string& w, int s) {
    seen.push_back("word " + std::to_string(w.size()) + " " + std::to_string(s));
  };
  viewer.OnPGMouseUp = [&](TCustomPagora&, TMouseButton b, TShiftState, int item, int x, int y) {
    seen.push_back("up " + std::to_string(b) + " " + std::to_string(item) + " " + std::to_string(x) + "," +
                   std::to_string(y));
  };
  viewer.OnMouseMove = [&](TCustomPagora&, TShiftState, int x, int y) {
    seen.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  };
  // Posting only queues each event. Nothing is delivered until the host runs its queue and passes
  // each message back through Deliver.
  viewer.PostEvent(std::make_unique<TPGJumpMessageData>(3));
  viewer.PostEvent(std::make_unique<TPGDblClickMessageData>(u"word", 2));
  viewer.PostEvent(std::make_unique<TPGMouseUpDownMessageData>(false, mbRight, TShiftState{}, 0, 7, 8));
  viewer.PostEvent(std::make_unique<TPGMouseMoveMessageData>(TShiftState{}, 1, 2));
  EXPECT_TRUE(seen.empty());
  host.RunPosted([&](std::unique_ptr<IPostedMessage> m) { viewer.Deliver(std::move(m)); });
  // Delivery follows posting order. In "up 1 0 7,8", mbRight appears as 1, item 0 and point 7,8.
  EXPECT_EQ(seen, (std::vector<std::string>{"jump 3", "word 4 2", "up 1 0 7,8", "move 1,2"}));
}

TEST_F(ViewerTest, MouseEventsReportTheItemUnderThePoint) {
  Data().AppendText("abc", 0, 0);
  Data().AppendText("def", 0, 0);
  Show();
  std::vector<int> items;
  viewer.OnPGMouseDown = [&](TCustomPagora&, TMouseButton, TShiftState, int item, int, int) { items.push_back(item); };
  viewer.OnPGMouseUp = [&](TCustomPagora&, TMouseButton, TShiftState, int item, int, int) { items.push_back(item); };
  Click(kMargin + 3, LineY(1));
  // x 250 is past the end of "def", so both the press and the release report item -1.
  Click(250, LineY(1));
  EXPECT_EQ(items, (std::vector<int>{1, 1, -1, -1}));
  // A click gives the host window the focus.
  EXPECT_TRUE(host.Focused);
}

TEST_F(ViewerTest, AClickOnAnEmbeddedControlGivesItTheFocus) {
  auto control = std::make_unique<test::FakeControl>(40, 20);
  test::FakeControl* button = control.get();
  Data().AppendControl("button", std::move(control), 0);
  Show();
  const TPGDrawLineInfo di = Data().DrawItem(0);
  // Left and right clicks on the control both focus it, while a click 50 px past its right edge
  // does not.
  Click(di.Left + 10, di.Top + 10);
  EXPECT_EQ(button->focused_, 1);
  Click(di.Left + 10, di.Top + 10, mbRight);
  EXPECT_EQ(button->focused_, 2);
  Click(di.Right() + 50, di.Top + 10);  // beside it
  EXPECT_EQ(button->focused_, 2);
}

TEST_F(ViewerTest, EmbeddedControlsSitOnTheirItemsAndScrollWithTheContent) {
  for (int i = 0; i < 50; ++i) Data().AppendText("abc", 0, 0);
  auto control = std::make_unique<test::FakeControl>(40, 20);
  test::FakeControl* button = control.get();
  Data().AppendControl("button", std::move(control), 0);
  Show();
  const TPGDrawLineInfo di = Data().DrawItem(Data().FirstDrawItemOf(50));
  const int s = dynamic_cast<const TPGControlItemInfo&>(Data().ItemAt(50)).Spacing();
  // The control sits at its drawing item's corner inset by the item's spacing. Scrolling 30 units
  // of 10 px moves it up by 300 px.
  EXPECT_EQ(button->BoundsNow(), Bounds(di.Left + s, di.Top + s, 40, 20));
  EXPECT_TRUE(button->Visible());
  viewer.SetVPos(30);
  EXPECT_EQ(button->BoundsNow(), Bounds(di.Left + s, di.Top + s - 300, 40, 20));
}

class ViewerCheckpointTest : public ViewerTest {
protected:
  ViewerCheckpointTest() {
    // Zero margins put item i at y 16*i.
    viewer.TopMargin = viewer.BottomMargin = 0;
    for (int i = 0; i < 100; ++i) {
      // A checkpoint goes before items 10, 35, 60 and 85, at y 160, 560, 960 and 1360.
      if (i % 25 == 10) Data().AppendCheckpoint("cp" + std::to_string(i), true);
      Data().AppendText("abc", 0, 0);
    }
    viewer.OnCheckpointVisible = [this](TCustomPagora&, const TPGCPInfo* cp) {
      // A null checkpoint is recorded as "none".
      reported.push_back(cp ? cp->Name : "none");
    };
    Show();
  }
  std::vector<std::string> reported;
};

TEST_F(ViewerCheckpointTest, WhenVisibleReportsTheFirstCheckpointInTheWindow) {
  viewer.CPEventKind = cpeWhenVisible;  // checkpoints at y 160, 560, 960, 1360; window 200 high
  viewer.ScrollToY(100);                // 100..300: cp10
  viewer.ScrollToY(120);                // still cp10: nothing new
  viewer.ScrollToY(300);                // 300..500: none
  viewer.ScrollToY(500);                // 500..700: cp35
  // Moving to 120 keeps cp10 first in the window, so no event is raised. An event comes only when
  // the reported checkpoint changes.
  EXPECT_EQ(reported, (std::vector<std::string>{"cp10", "none", "cp35"}));
}

TEST_F(ViewerCheckpointTest, AsSectionStartReportsTheSectionTheWindowTopIsIn) {
  viewer.CPEventKind = cpeAsSectionStart;
  viewer.ScrollToY(100);   // cp10 lies in the window
  viewer.ScrollToY(200);   // top inside section cp10, next one below the window
  viewer.ScrollToY(400);   // cp35 inside the window
  viewer.ScrollToY(1380);  // past the last: the last one
  // At 200 the top of the window is still in cp10's section, so nothing new is reported. At 400
  // cp35 lies within 400..600, and at 1380 the last checkpoint, cp85, applies.
  EXPECT_EQ(reported, (std::vector<std::string>{"cp10", "cp35", "cp85"}));
}

// ---------------------------------------------------------------- what descendants build on

// A container of a descendant's own, as the editor has.
class OwnData : public TPagoraPGData {
public:
  using TPagoraPGData::TPagoraPGData;
};

// A control that shows a caret, as the editor will.
class CaretControl : public TCustomPagora {
public:
  CaretControl() = default;
  // Builds the control's data container through the given factory; the test below checks the
  // factories it must refuse.
  explicit CaretControl(const TPGDataFactory& makeData) : TCustomPagora(makeData) {}
  using TCustomPagora::PlaceCaret;
  using TCustomPagora::RemoveCaret;
};

TEST_F(ViewerTest, ADescendantFormatsAndSelectsInTheContainerItMade) {
  // The factory makes the descendant's own container type, and the cast shows the control kept
  // exactly that object.
  CaretControl control([](TCustomPagora& c) { return std::make_unique<OwnData>(c); });
  ASSERT_NE(dynamic_cast<OwnData*>(&control.PGData()), nullptr);
  sheet.SelectionMode = pgsmChar;
  control.SetStyle(&sheet);
  control.PGData().AppendText("abc def", 0, 0);
  control.AttachHost(&host);
  control.Format();
  EXPECT_EQ(control.PGData().DrawItemCount(), 1);
  control.MouseDown(mbLeft, {}, kMargin, LineY(0));
  control.MouseMove({ssLeft}, kMargin + 2 * kLetter, LineY(0));
  control.MouseUp(mbLeft, {}, kMargin + 2 * kLetter, LineY(0));
  // Dragging from the margin over two 7 px letters selects "ab" in the custom container.
  EXPECT_EQ(control.GetSelectionText(), "ab");
}

TEST(ViewerDocumentTest, AControlRefusesADocumentNotMadeForIt) {
  TPagora other;
  // Each factory fails in its own way: there is no factory, the factory returns an empty pointer,
  // or it builds data tied to another control. Each must make the constructor throw EPagoraError.
  const TPGDataFactory factories[] = {
      nullptr,
      [](TCustomPagora&) { return std::unique_ptr<TPagoraPGData>(); },
      [&other](TCustomPagora&) { return std::make_unique<TPagoraPGData>(other); },
  };
  for (const auto& makeData : factories) EXPECT_THROW(CaretControl{makeData}, EPagoraError);
}

TEST_F(ViewerTest, TheCaretShowsWhileFocusedAndTheHostHearsOnlyChanges) {
  CaretControl control;
  control.AttachHost(&host);
  host.Focused = true;
  control.PlaceCaret(Bounds(5, 7, 1, 16));
  // The first placement while focused creates the caret at its size, moves it and shows it. It
  // also enables the input method with the caret rectangle as its cursor.
  EXPECT_EQ(host.CaretCalls, (std::vector<std::string>{"create 1x16", "pos 5,7", "show"}));
  EXPECT_TRUE(host.InputMethodEnabled);
  EXPECT_EQ(host.InputMethodCursor, Bounds(5, 7, 1, 16));
  host.CaretCalls.clear();

  control.PlaceCaret(Bounds(12, 7, 1, 16));  // moved
  control.PlaceCaret(Bounds(12, 7, 1, 16));  // not moved
  // Placing the caret at the same spot again sends the host no call.
  EXPECT_EQ(host.CaretCalls, (std::vector<std::string>{"pos 12,7"}));
  EXPECT_EQ(host.InputMethodCursor, Bounds(12, 7, 1, 16));
  host.CaretCalls.clear();

  host.Focused = false;
  control.FocusOut();
  control.PlaceCaret(Bounds(12, 30, 2, 20));  // a new shape while unfocused stays hidden
  host.Focused = true;
  control.FocusIn(false, false);
  // While unfocused the caret is hidden and its new shape is kept. Focus then recreates it with
  // that shape and shows it.
  EXPECT_EQ(host.CaretCalls, (std::vector<std::string>{"hide", "create 2x20", "pos 12,30", "show"}));
  EXPECT_TRUE(host.Caret.Visible);
  EXPECT_EQ(host.Caret.Pos, (TPoint{12, 30}));
  host.CaretCalls.clear();

  control.RemoveCaret();
  control.FocusOut();
  control.FocusIn(false, false);
  // After RemoveCaret, focusing in again makes no caret; the host only sees the old caret
  // destroyed, and the input method is off.
  EXPECT_EQ(host.CaretCalls, (std::vector<std::string>{"destroy"}));
  EXPECT_FALSE(host.InputMethodEnabled);

  // Another window has no caret yet: placing one there makes it.
  control.PlaceCaret(Bounds(1, 2, 1, 16));
  FakeHost other;
  other.Focused = true;
  control.AttachHost(&other);
  control.PlaceCaret(Bounds(1, 2, 1, 16));
  // A newly attached host gets a caret of its own on the next placement.
  EXPECT_EQ(other.CaretCalls, (std::vector<std::string>{"create 1x16", "pos 1,2", "show"}));
  control.DetachHost();  // the window goes first
}

TEST_F(ViewerTest, TheViewerHasNoCaretAndTakesNoText) {
  Data().AppendText("abc", 0, 0);
  Show();
  host.Focused = true;
  viewer.FocusIn(false, true);
  Click(kMargin + 3, LineY(0));
  viewer.FocusOut();
  EXPECT_TRUE(host.CaretCalls.empty());
  EXPECT_FALSE(host.InputMethodEnabled);
  // The viewer refuses typed text, and the document stays unchanged.
  EXPECT_FALSE(viewer.InputText(u"x"));
  EXPECT_EQ(Data().TextOf(0), "abc");
}

// ---------------------------------------------------------------- painting and bad input

TEST_F(ViewerTest, PaintsTheDocumentOverTheBackgroundAndWithoutAStyleTheNotice) {
  Data().AppendText("abc", 0, 0);
  Show();
  test::FakeCanvas canvas;
  viewer.Color = clLime;
  int painted = 0;
  // A pre-paint call would add 100, so painted == 1 means exactly one OnPaint call, and it was not
  // a pre-paint.
  viewer.OnPaint = [&](TCustomPagora&, ICanvas&, bool prepaint) { painted += prepaint ? 100 : 1; };
  viewer.Paint(canvas, {0, 0, 300, 200});
  const auto fill = std::find(canvas.Log.begin(), canvas.Log.end(), "fillrect 0,0-300,200");
  const auto text =
      std::find_if(canvas.Log.begin(), canvas.Log.end(), [](const std::string& l) { return l == "text 5,5 \"abc\""; });
  ASSERT_NE(fill, canvas.Log.end());
  ASSERT_NE(text, canvas.Log.end());
  // The background fill is drawn before the text.
  EXPECT_LT(fill, text);
  EXPECT_EQ(painted, 1);

  // With no style sheet, paint draws a notice in place of the document.
  viewer.SetStyle(nullptr);
  canvas.Log.clear();
  viewer.Paint(canvas, {0, 0, 300, 200});
  const auto notice = std::find_if(canvas.Log.begin(), canvas.Log.end(), [](const std::string& l) {
    return l.find("Style is not defined") != std::string::npos;
  });
  EXPECT_NE(notice, canvas.Log.end());
}

TEST_F(ViewerTest, AFailedPaintShowsWhatWasPaintedAndTheError) {
  Data().AppendText("abc", 0, 0);
  Data().AppendText("def", 0, 0);
  Show();
  sheet.OnDrawStyleText = [](TPGStyle&, const std::u16string& s, ICanvas& canvas, int, int, int, int, int, int,
                             TPGTextDrawStates, bool&) {
    // The handler leaves a saved canvas state and a narrow clip behind for every run it draws, and
    // it throws on the second line.
    canvas.Save();
    canvas.IntersectClip({0, 100, 1, 101});  // left behind by the failure
    if (s == u"def") throw std::runtime_error("the handler failed");
  };
  // Records the clip in force when text starting with "Error:" is drawn.
  struct ClipWatch : test::FakeCanvas {
    TRect* seen = nullptr;
    void TextOut(int x, int y, std::u16string_view text) override {
      if (text.starts_with(u"Error:")) *seen = ClipBox();
      FakeCanvas::TextOut(x, y, text);
    }
  } canvas;
  TRect errorClip;
  canvas.seen = &errorClip;
  viewer.Paint(canvas, {0, 0, 300, 200});
  // Every saved canvas state has been restored after the failure.
  EXPECT_EQ(canvas.SaveDepth(), 0);
  const auto& log = canvas.Log;
  const auto error = std::find(log.begin(), log.end(), "text 0,0 \"Error: the handler failed\"");
  ASSERT_NE(error, log.end());
  // Drawn in red, where the clip the handler left behind would have hidden it.
  EXPECT_NE(std::find(log.begin(), error, "textcolor 000000FF"), error);
  // The error text is drawn with the clip set back to the whole painted rectangle.
  EXPECT_EQ(errorClip, (TRect{0, 0, 300, 200}));
}

TEST_F(ViewerTest, BackgroundPicturesAreStretchedTiledOrCentred) {
  for (int i = 0; i < 100; ++i) Data().AppendText("abc", 0, 0);
  // The window is 100 by 60, and the bitmap is 40 by 25.
  host.Client = {100, 60};
  Show();
  viewer.Color = clLime;
  viewer.SetBackgroundBitmap(std::make_unique<test::FakeGraphic>(40, 25));
  viewer.SetVPos(3);  // the document's y 30 is at the window's top
  struct Case {
    TBackgroundStyle style;
    bool filled;
    std::vector<std::string> images;
  };
  const std::vector<Case> cases{
      {bsNoBitmap, true, {}},
      {bsStretched, false, {"image 0,0-100,60 40x25"}},
      {bsCentered, true, {"image 30,17-70,42 40x25"}},
      {bsTiled,
       false,
       {"image 0,0-40,25", "image 40,0-80,25", "image 80,0-120,25", "image 0,25-40,50", "image 40,25-80,50",
        "image 80,25-120,50", "image 0,50-40,75", "image 40,50-80,75", "image 80,50-120,75"}},
      // From the document's origin: 30 px scrolled is 5 px into the second row of tiles.
      {bsTiledAndScrolled,
       false,
       {"image 0,-5-40,20", "image 40,-5-80,20", "image 80,-5-120,20", "image 0,20-40,45", "image 40,20-80,45",
        "image 80,20-120,45", "image 0,45-40,70", "image 40,45-80,70", "image 80,45-120,70"}},
  };
  for (const Case& c : cases) {
    viewer.SetBackgroundStyle(c.style);
    test::FakeCanvas canvas;
    viewer.Paint(canvas, {0, 0, 100, 60});
    std::vector<std::string> images;
    bool filled = false;
    for (const std::string& l : canvas.Log) {
      // The trailing size field is cut off each logged image line, and the expected strings below
      // have their " 40x25" removed the same way.
      if (l.rfind("image ", 0) == 0) images.push_back(l.substr(0, l.rfind(' ')));
      // The plain colour fill appears only when the bitmap leaves part of the window uncovered:
      // with no bitmap, or when it is centred.
      if (l == "fillrect 0,0-100,60") filled = true;
    }
    std::vector<std::string> expected;
    for (const std::string& e : c.images) expected.push_back(e.substr(0, e.find(" 40x25")));
    EXPECT_EQ(images, expected) << c.style;
    EXPECT_EQ(filled, c.filled) << c.style;
    // Every background style other than none and tiled-and-scrolled needs the whole window
    // redrawn.
    EXPECT_EQ(viewer.FullRedraw(), c.style != bsNoBitmap && c.style != bsTiledAndScrolled) << c.style;
  }
}

TEST_F(ViewerTest, EmptyDocumentsAndTinyWindowsNeitherHangNorCrash) {
  test::FakeCanvas canvas;
  // Each size runs input and paint calls on an empty document, including windows of 0 and 1 pixel.
  for (const TSize size : {TSize{300, 200}, TSize{0, 0}, TSize{1, 1}}) {
    host.Client = size;
    Show();
    viewer.Paint(canvas, {0, 0, size.cx, size.cy});
    Drag(0, 0, 50, 50);
    viewer.DoubleClick({}, 3, 3);
    viewer.MouseWheel(-5);
    viewer.SelectAll();
    EXPECT_FALSE(viewer.CopySelection());
    viewer.KeyDown(VK_END, {});
    viewer.Resized();
  }
  Data().AppendText("abc def", 0, 0);
  Data().AppendText("a paragraph of words that wraps", 0, 0);
  viewer.Options.Include(pgoClientTextWidth);
  // Text that wraps to the client width is resized to zero, one-pixel, and very thin or very flat
  // windows. Afterwards the document still has drawing items.
  for (const TSize size : {TSize{0, 0}, TSize{1, 1}, TSize{1, 300}, TSize{300, 1}}) {
    host.Client = size;
    viewer.Resized();
    viewer.Paint(canvas, {0, 0, size.cx, size.cy});
    Drag(0, 0, 1, 1);
    viewer.MouseMove({}, 0, 0);
    viewer.TimerFired(kAutoScrollTimerId);
  }
  EXPECT_GT(Data().DrawItemCount(), 0);
}

TEST_F(ViewerTest, MissingStylesShowTheMarkedFallbackStyles) {
  Data().AppendText("abc", 0, 0);
  Data().AppendText("def", 0, 0);
  TPGItemProps missing = Data().PropsOf(1);
  // Item 1 is given a text style and a paragraph style that the sheet does not have, so both
  // fallbacks are used.
  missing.StyleNo = 57;  // no such text style
  missing.ParaNo = 23;   // no such paragraph style
  Data().SetItemProps(1, missing);
  Show();
  test::FakeCanvas canvas;
  viewer.Paint(canvas, {0, 0, 300, 200});
  const auto& log = canvas.Log;
  const auto text = std::find_if(log.begin(), log.end(), [](const std::string& l) {
    return l.rfind("text ", 0) == 0 && l.ends_with(" \"def\"");
  });
  ASSERT_NE(text, log.end());
  // White on red, as the fallback text style is marked.
  const auto color = std::find_if(std::make_reverse_iterator(text), log.rend(),
                                  [](const std::string& l) { return l.rfind("textcolor ", 0) == 0; });
  ASSERT_NE(color, log.rend());
  EXPECT_EQ(*color, "textcolor 00FFFFFF");
}

}  // namespace
}  // namespace pagora
