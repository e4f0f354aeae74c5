/*
 * Checks how TCustomPGFormattedData turns text, pictures, breaks and list markers into positioned
 * drawing items on a fake canvas with fixed font metrics. The fixture ties a style sheet and
 * settings to the document, zeroes all margins and sets a 200 px area. Each test appends items,
 * calls Format, then reads drawing items, document width and height, hit tests or link areas.
 * Lines renders the layout as a string with "|" at each line start and "#" after non-text items,
 * so wrapping is compared as text. Tests that reuse the document call Clear before appending
 * again.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "layout/CPGFData.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"
#include "model/PictureItems.h"
#include "support/FakeCanvas.h"
#include "support/FakeGraphics.h"

namespace pagora {
namespace {

using test::FakeCanvas;
using test::FakeGraphic;

// Arial 10 pt on the fake canvas at 96 dpi: 13 px; letters 7, spaces 4, ascent 12,
// descent 4, line height 16.
constexpr int kLetter = 7, kSpace = 4, kAscent = 12, kLine = 16;

class FormattingTest : public testing::Test {
protected:
  FormattingTest() {
    settings.Style = &sheet;
    doc.Canvas = &canvas;
    // With zero margins the Left and Top of drawing items are positions inside the text area;
    // tests that need margins set them again.
    doc.Layout.LeftMargin = doc.Layout.RightMargin = doc.Layout.TopMargin = doc.Layout.BottomMargin = 0;
    doc.Layout.AreaWidth = 200;
  }

  std::vector<TPGDrawLineInfo> Items() const {
    std::vector<TPGDrawLineInfo> v;
    for (int i = 0; i < doc.DrawItemCount(); ++i) v.push_back(doc.DrawItem(i));
    return v;
  }
  // The text of each line, "|" between lines.
  std::string Lines() const {
    std::string s;
    for (int i = 0; i < doc.DrawItemCount(); ++i) {
      // The first drawing item also starts a line but gets no separator, so the string never
      // begins with "|".
      if (i > 0 && doc.DrawItem(i).StartsLine) s += "|";
      // Each UTF-16 unit becomes one char; the tests append only ASCII text.
      for (char16_t c : doc.DrawItemText(i)) s += static_cast<char>(c);
      // "#" follows the drawing text of any item that is not text, such as a picture or a break.
      if (!doc.ItemAt(doc.DrawItem(i).ItemNo).IsText()) s += "#";
    }
    return s;
  }

  TPGStyle sheet;
  TPGDocumentSettings settings;
  FakeCanvas canvas;
  // Declared after settings, so the settings object exists when the document is built with its
  // address.
  TCustomPGFormattedData doc{&settings};
};

TEST_F(FormattingTest, EmptyDocument) {
  doc.Layout.TopMargin = 3;
  doc.Layout.BottomMargin = 4;
  doc.Format();
  EXPECT_EQ(doc.DrawItemCount(), 0);
  // With no items the height is only the margins: 3 + 4 = 7.
  EXPECT_EQ(doc.DocumentHeight(), 7);
}

TEST_F(FormattingTest, AnEmptyTextItemHasTheHeightOfASpace) {
  doc.AppendText("", 0, 0);
  doc.Format();
  ASSERT_EQ(doc.DrawItemCount(), 1);
  const TPGDrawLineInfo d = doc.DrawItem(0);
  // The empty item still takes a full 16 px line, with zero width and length.
  EXPECT_EQ(d.Width, 0);
  EXPECT_EQ(d.Height, kLine);
  EXPECT_EQ(d.Length, 0);
  EXPECT_EQ(doc.DocumentHeight(), kLine);
}

TEST_F(FormattingTest, WrappingAtSpaces) {
  // "aaaa bbbb cccc": 4 letters 28 px, a space 4: two words in 60 px, not three.
  doc.Layout.AreaWidth = 62;
  // Characters: "aaaa" at 0-3, space at 4, "bbbb" at 5-8, space at 9, "cccc" at 10-13.
  doc.AppendText("aaaa bbbb cccc", 0, 0);
  doc.Format();
  EXPECT_EQ(Lines(), "aaaa bbbb|cccc");  // the space at the wrap belongs to no line
  const auto items = Items();
  EXPECT_EQ(items[0].Width, 4 * kLetter + kSpace + 4 * kLetter);
  EXPECT_EQ(items[1].Top, kLine);
  // Offsets count from 1, as the hit test below also shows: "cccc" starts at the 11th character,
  // after the nine of the first line and the dropped space.
  EXPECT_EQ(items[1].Offset, 11);
  EXPECT_EQ(doc.DocumentHeight(), 2 * kLine);
}

TEST_F(FormattingTest, LeadingSpacesOfAParagraphStay) {
  doc.AppendText("  aa", 0, 0);
  doc.Format();
  EXPECT_EQ(Lines(), "  aa");
}

TEST_F(FormattingTest, AWordLongerThanTheLineIsBrokenAndEveryLineHoldsACharacter) {
  // 22 px holds three 7 px letters (21) but not four, so the seven letters are cut into 3, 3 and
  // 1.
  doc.Layout.AreaWidth = 3 * kLetter + 1;
  doc.AppendText("aaaaaaa", 0, 0);
  doc.Format();
  EXPECT_EQ(Lines(), "aaa|aaa|a");
  // A character wider than the narrowest line the document allows (20 px for text).
  sheet.TextStyles[0].Size = 40;  // 53 px: letters of 29
  // A 2 px area is raised to the 20 px minimum; a 29 px letter still overflows it, yet every line
  // takes one letter instead of none.
  doc.Layout.AreaWidth = 2;
  doc.Format();
  EXPECT_EQ(doc.WrapWidth(), 20);
  EXPECT_EQ(Lines(), "a|a|a|a|a|a|a");
}

TEST_F(FormattingTest, LineSpacing) {
  struct Case {
    int spacing;
    TPGLineSpacingType type;
    int below;
  };
  // below is the extra space under each line: a percentage above 100 adds that share of the 16 px
  // line (150 gives 8, 200 gives 16), 100 or less adds nothing, and space-between adds its pixels
  // unless negative.
  const Case cases[] = {{100, pglsPercent, 0},     {40, pglsPercent, 0},     {150, pglsPercent, kLine / 2},
                        {200, pglsPercent, kLine}, {7, pglsSpaceBetween, 7}, {-3, pglsSpaceBetween, 0}};
  for (const Case& c : cases) {
    sheet.ParaStyles[0].LineSpacing = c.spacing;
    sheet.ParaStyles[0].LineSpacingType = c.type;
    doc.Clear();
    doc.Layout.AreaWidth = 30;
    // "aaa aaa" is 21 + 4 + 21 = 46 px in a 30 px area, so it wraps into two lines and gives
    // exactly one gap to measure.
    doc.AppendText("aaa aaa", 0, 0);
    doc.Format();
    ASSERT_EQ(doc.DrawItemCount(), 2) << c.spacing;
    EXPECT_EQ(doc.DrawItem(0).SpacingBelow, c.below) << c.spacing;
    EXPECT_EQ(doc.DrawItem(1).Top, kLine + c.below) << c.spacing;
    // The spacing also follows the last line: two lines plus two gaps.
    EXPECT_EQ(doc.DocumentHeight(), 2 * kLine + 2 * c.below) << c.spacing;
  }
}

TEST_F(FormattingTest, AlignmentOfLines) {
  doc.Layout.AreaWidth = 100;
  sheet.ParaStyles[0].Alignment = pgaRight;
  doc.AppendText("aa", 0, 0);
  doc.AppendText("aa", 0, 1);  // centred
  doc.Format();
  // Right aligned: 100 - 14 = 86; centred: (100 - 14) / 2 = 43.
  EXPECT_EQ(doc.DrawItem(0).Left, 100 - 2 * kLetter);
  EXPECT_EQ(doc.DrawItem(1).Left, (100 - 2 * kLetter) / 2);
}

TEST_F(FormattingTest, JustificationSpreadsTheRemainderOverTheLastGaps) {
  sheet.ParaStyles[0].Alignment = pgaJustify;
  // "a a a a" + a wrapping word: four words of 7 + three gaps of 4 = 40; width 47 leaves 7.
  doc.Layout.AreaWidth = 47;
  // Each "a" is its own drawing item, so items 1 to 3 are the words after the three gaps.
  doc.AppendText("a a a a bbbbbb", 0, 0);
  doc.Format();
  const auto items = Items();
  ASSERT_GE(items.size(), 5u);
  // 7 px over three gaps is 2 each with 1 left, which goes to the last gap: 2, 2, 3, and the line
  // ends exactly at 47.
  EXPECT_EQ(items[1].JustifyExtra, 2);
  EXPECT_EQ(items[2].JustifyExtra, 2);
  EXPECT_EQ(items[3].JustifyExtra, 3);
  EXPECT_EQ(items[3].Right(), 47);
  // The last line of the paragraph is not justified.
  EXPECT_EQ(items.back().JustifyExtra, 0);
  // "bbbbbb" stands alone on the last line, left aligned at 0 with no extra.
  EXPECT_EQ(items.back().Left, 0);
}

TEST_F(FormattingTest, TheLineBeforeAnExplicitLineBreakIsNotJustified) {
  sheet.ParaStyles[0].Alignment = pgaJustify;
  doc.Layout.AreaWidth = 100;
  doc.AppendText("a a", 0, 0);
  // With paragraph mode off, "b b" follows an explicit line break inside the same paragraph, so "a
  // a" ends a line that is not the paragraph's last.
  doc.SetParagraphMode(false);
  doc.AppendText("b b", 0, 0);
  doc.SetParagraphMode(true);
  doc.Format();
  // Neither line is justified: the first ends at the explicit break, the second ends the
  // paragraph.
  for (const auto& d : Items()) EXPECT_EQ(d.JustifyExtra, 0);
}

TEST_F(FormattingTest, ABreakIsElevenPixelsHighAndTakesTheSpaceBeforeOfStyleZero) {
  sheet.ParaStyles[0].SpaceBefore = 3;
  doc.Layout.LeftMargin = 5;
  doc.AppendBreak();
  doc.Format();
  ASSERT_EQ(doc.DrawItemCount(), 1);
  const TPGDrawLineInfo d = doc.DrawItem(0);
  // The break is 11 px high whatever the font and spans the whole wrap width from the left margin.
  EXPECT_EQ(d.Height, 11);
  EXPECT_EQ(d.Width, doc.WrapWidth());
  EXPECT_EQ(d.Left, 5);
  EXPECT_EQ(d.Top, 6);  // its paragraph's space before and that of style 0
}

TEST_F(FormattingTest, ATallPictureRaisesTheLine) {
  doc.AppendText("ab", 0, 0);
  // The -1 continues the "ab" paragraph, so the 10 x 40 picture shares the text's line.
  doc.AppendPicture("p", std::make_unique<FakeGraphic>(10, 40), -1, pgvaBaseline);
  doc.Format();
  // Baseline: the picture (42 with spacing) sits on the baseline, 1 px of spacing below it.
  TPGDrawLineInfo text = doc.DrawItem(0), pic = doc.DrawItem(1);
  // The picture is taller than the text, so it fixes the line top at 0 and the text moves down
  // until its baseline, Top + 12, meets the picture's bottom less 1 px of spacing.
  EXPECT_EQ(pic.Top, 0);
  EXPECT_EQ(text.Top + kAscent, pic.Bottom() - 1);
  doc.Clear();
  doc.AppendText("ab", 0, 0);
  doc.AppendPicture("p", std::make_unique<FakeGraphic>(10, 40), -1, pgvaMiddle);
  doc.Format();
  text = doc.DrawItem(0);
  pic = doc.DrawItem(1);
  EXPECT_EQ(text.Top + kAscent, pic.Top + pic.Height / 2);  // the baseline through the middle
}

TEST_F(FormattingTest, MaxTextWidthAndClientTextWidth) {
  doc.Layout.AreaWidth = 500;
  // MaxTextWidth caps wrapping at 300 inside the 500 px area, while the document still reports the
  // area width.
  doc.Layout.MaxTextWidth = 300;
  doc.AppendText("x", 0, 0);
  doc.Format();
  EXPECT_EQ(doc.WrapWidth(), 300);
  EXPECT_EQ(doc.DocumentWidth(), 500);

  doc.Layout.MaxTextWidth = 0;
  doc.Layout.AreaWidth = 400;
  doc.AppendPicture("wide", std::make_unique<FakeGraphic>(600, 10), 0);
  // With client text width on, wrapping keeps the 400 px area although the picture overflows it;
  // only the document width grows to 602.
  settings.Options.Include(pgoClientTextWidth);
  doc.Format();
  EXPECT_EQ(doc.WrapWidth(), 400);
  EXPECT_EQ(doc.DocumentWidth(), 602);  // the picture with its spacing
  settings.Options.Exclude(pgoClientTextWidth);
  doc.Format();
  // With the option off, the wrap width widens to hold the widest object.
  EXPECT_EQ(doc.WrapWidth(), 602);
}

TEST_F(FormattingTest, ParagraphSpacingAndIndents) {
  TParaInfo& p = sheet.ParaStyles.Add();  // 2
  p.SpaceBefore = 10;
  p.SpaceAfter = 6;
  p.LeftIndent = 20;
  p.FirstIndent = 8;
  p.RightIndent = 5;
  // Lines get 81 - 20 - 5 = 56 px and the first 8 px less, so this paragraph takes two lines.
  doc.Layout.AreaWidth = 20 + 5 + 8 * kLetter;
  doc.AppendText("aaaaaaaa aaaa", 0, 2);
  doc.AppendText("next", 0, 0);
  doc.Format();
  const auto items = Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].Left, 28);  // the first line is indented further
  EXPECT_EQ(items[0].Top, 10);
  EXPECT_EQ(items[1].Left, 20);
  // "next" starts after 10 before, two 16 px lines and 6 after: 48; its own style adds nothing
  // before it.
  EXPECT_EQ(items[2].Top, 10 + 2 * kLine + 6);
  // 10 + 32 + 6 for paragraph 2 plus one line for "next": 64.
  EXPECT_EQ(doc.DocumentHeight(), 10 + 3 * kLine + 6);
}

TEST_F(FormattingTest, ListParagraphsIndentByTheirLevel) {
  TPGListInfo& list = sheet.ListStyles.Add();
  TPGListLevel& level = list.AddLevel();
  level.ListType = pglstDecimal;
  level.FormatString = "%0:s.";
  level.LeftIndent = 30;
  level.FirstIndent = 0;
  level.MarkerIndent = 10;
  // 28 px is left after the 30 px indent, so "aaaa aaaa" (60 px) wraps into two lines of "aaaa".
  doc.Layout.AreaWidth = 30 + 4 * kLetter;
  // Applied with -1 before any text, the marker becomes item 0 and the text appended with -1
  // continues its paragraph.
  doc.ApplyListToPara(-1, 0, 0, 1, false, 0);
  doc.AppendText("aaaa aaaa", 0, -1);
  doc.Format();
  const auto items = Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].Left, 10);   // the marker at its indent
  // The marker box runs from its 10 px indent to the text at 30: 20 px.
  EXPECT_EQ(items[0].Width, 20);  // up to the text
  EXPECT_EQ(items[1].Left, 30);
  EXPECT_EQ(items[2].Left, 30);  // later lines at the level's left indent
  EXPECT_EQ(doc.MarkerBoxOf(0).Width, 20);
}

TEST_F(FormattingTest, MinimumWidthKeepsObjectsInside) {
  doc.Layout.AreaWidth = 50;
  doc.AppendPicture("p", std::make_unique<FakeGraphic>(80, 10), 0);
  // An 80 px picture with 1 px of spacing on each side needs 82, more than the 50 px area.
  EXPECT_EQ(doc.CalculateMinDocumentWidth(), 82);
  doc.Format();
  EXPECT_EQ(doc.DocumentWidth(), 82);
}

TEST_F(FormattingTest, RunsAgainstTheParagraphsDirectionAreReordered) {
  TFontInfo& rtl = sheet.TextStyles.Add();
  rtl.BiDiMode = pgbdRightToLeft;
  // Index of the style just added, used for every right-to-left run.
  const int r = sheet.TextStyles.Count() - 1;
  struct Case {
    const char* name;
    TPGBiDiMode para;
    std::vector<std::pair<const char*, bool>> runs;  // text, right to left
    const char* visual;                              // the runs from left to right
  };
  const Case cases[] = {
      {"left to right keeps its order", pgbdLeftToRight, {{"aa", false}, {"bb", false}, {"cc", false}}, "aa bb cc"},
      {"a right-to-left stretch turns round in place",
       pgbdLeftToRight,
       {{"aa", false}, {"xx", true}, {"yy", true}, {"bb", false}},
       "aa yy xx bb"},
      {"right to left turns everything round", pgbdRightToLeft, {{"xx", true}, {"yy", true}, {"zz", true}}, "zz yy xx"},
      {"a left-to-right stretch keeps its order",
       pgbdRightToLeft,
       {{"aa", false}, {"bb", false}, {"xx", true}},
       "xx aa bb"},
      {"alternating", pgbdRightToLeft, {{"aa", false}, {"xx", true}, {"bb", false}}, "bb xx aa"},
  };
  for (const Case& c : cases) {
    sheet.ParaStyles[0].BiDiMode = c.para;
    doc.Clear();
    // The first run starts paragraph 0 and the others continue it with -1, so all runs share one
    // line and the paragraph's direction.
    for (std::size_t k = 0; k < c.runs.size(); ++k)
      doc.AppendText(c.runs[k].first, c.runs[k].second ? r : 0, k == 0 ? 0 : -1);
    doc.Format();
    std::vector<std::pair<int, std::string>> placed;
    int right = 0;
    for (int i = 0; i < doc.DrawItemCount(); ++i) {
      const TPGDrawLineInfo d = doc.DrawItem(i);
      std::string t;
      for (char16_t ch : doc.DrawItemText(i)) t += static_cast<char>(ch);
      placed.emplace_back(d.Left, t);
      right = std::max(right, d.Right());
    }
    // Sorting by Left gives the visual order, whatever the order of the drawing items.
    std::sort(placed.begin(), placed.end());
    std::string visual;
    for (const auto& [left, t] : placed) visual += (visual.empty() ? "" : " ") + t;
    EXPECT_EQ(visual, c.visual) << c.name;
    // The runs still touch: the line is as wide as before.
    EXPECT_EQ(right - placed.front().first, static_cast<int>(c.runs.size()) * 2 * kLetter) << c.name;
  }
}

TEST_F(FormattingTest, HitTesting) {
  doc.Layout.AreaWidth = 62;
  doc.AppendText("aaaa bbbb cccc", 0, 0);
  doc.Format();
  // x 3 lies in the first letter (0-7) nearer its left edge, so the position is before it: offset
  // 1.
  auto at = doc.FindDrawItemAtPoint(3, 2, false);
  EXPECT_EQ(at.DrawItem, 0);
  EXPECT_EQ(at.Offset, 1);
  at = doc.FindDrawItemAtPoint(2 * kLetter + 2, 2, false);
  EXPECT_EQ(at.Offset, 3);
  at = doc.FindDrawItemAtPoint(500, kLine + 3, false);  // right of the second line: its end
  EXPECT_EQ(at.DrawItem, 1);
  EXPECT_EQ(at.Offset, 5);
  // With the last argument true, the same point right of the line yields no item.
  EXPECT_EQ(doc.FindDrawItemAtPoint(500, kLine + 3, true).DrawItem, -1);
  EXPECT_EQ(doc.FindDrawItemUnderPoint(1, kLine + 1), 1);
  // x 100 is right of the 60 px first line, so nothing lies under that point.
  EXPECT_EQ(doc.FindDrawItemUnderPoint(100, 1), -1);
  EXPECT_EQ(doc.FindDrawItemByY(kLine, false), 1);
  // y 16 is the top of the second line; with true, y 1000 below every line still gives the last
  // item.
  EXPECT_EQ(doc.FindDrawItemByY(1000, true), 1);
}

TEST_F(FormattingTest, HotAreasForLinks) {
  doc.AppendText("see ", 0, 0);
  // The link results below: "here" gets area 0, the empty item in the same style none, the hot
  // picture area 1.
  doc.AppendText("here", 4, -1);
  doc.AppendText("", 4, -1);
  doc.AppendHotPicture("hot", std::make_unique<FakeGraphic>(10, 10), -1);
  doc.Format();
  ASSERT_EQ(doc.Jumps().size(), 2u);
  EXPECT_EQ(doc.LinkIndexOf(1), 0);
  EXPECT_EQ(doc.LinkIndexOf(2), -3);  // an empty link has no area
  EXPECT_EQ(doc.LinkIndexOf(3), 1);
  // The first area starts after "see ": three letters and a space, 25 px.
  EXPECT_EQ(doc.Jumps()[0].Left, 3 * kLetter + kSpace);
}

}  // namespace
}  // namespace pagora
