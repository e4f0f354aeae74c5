/*
 * Checks how a style sheet prepares a canvas and paints on it: selecting a text style's font,
 * choosing text and brush colours for each drawing state and colour mode, border widths and
 * frames, and the default marks for checkpoints, page breaks and paragraph backgrounds. Each test
 * paints onto a FakeCanvas, which records the font specs it receives and logs every drawing call
 * as a string, so expectations compare exact coordinates, pens and brushes. Handlers on the sheet
 * are checked too: they see the call first and suppress the default drawing by clearing doDefault.
 */
#include <gtest/gtest.h>

#include "model/PGStyle.h"
#include "support/FakeCanvas.h"

namespace pagora {
namespace {

using test::FakeCanvas;

TEST(ApplyFont, SelectsTheStylesFontAtTheCanvasResolution) {
  TPGStyle sheet;
  FakeCanvas canvas(96);
  // Only italic is added here, yet the font comes out bold, so style 1 of a new sheet is already
  // bold.
  sheet.TextStyles[1].Style.Include(fsItalic);
  sheet.ApplyFontToCanvas(canvas, 1, pgbdUnspecified);
  ASSERT_EQ(canvas.FontsSelected.size(), 1u);
  const TFontSpec& f = canvas.FontsSelected[0];
  EXPECT_EQ(f.Name, "Arial");
  EXPECT_EQ(f.PixelSize, 13);  // 10 pt at 96 dpi, rounded
  EXPECT_EQ(f.Weight, FW_BOLD);
  EXPECT_TRUE(f.Italic);
  // With default scale and spacing, the font gets a width of 0 and the canvas gets no extra
  // character spacing.
  EXPECT_EQ(f.Width, 0);
  EXPECT_EQ(canvas.CharExtra, 0);
}

TEST(ApplyFont, FontResolutionOverridesTheCanvas) {
  TPGStyle sheet;
  // FontResolution replaces the canvas's 96 dpi in the size calculation.
  sheet.TextStyles.FontResolution = 600;
  FakeCanvas canvas(96);
  sheet.ApplyFontToCanvas(canvas, 0, pgbdUnspecified);
  EXPECT_EQ(canvas.Font().PixelSize, 83);  // 10 * 600 / 72 = 83.3
}

TEST(ApplyFont, ScaledFontIsMadeTwiceFromTheAverageWidth) {
  TPGStyle sheet;
  // A CharScale of 200 makes the sheet select the font once to measure it. It then selects the
  // font again with a width of 200 percent of its average character width.
  sheet.TextStyles[0].CharScale = 200;
  FakeCanvas canvas(96);
  sheet.ApplyFontToCanvas(canvas, 0, pgbdUnspecified);
  ASSERT_EQ(canvas.FontsSelected.size(), 2u);
  // MetricsFor gives the metrics the fake canvas reports for that font, so the test knows the
  // average the sheet measured.
  const int average = FakeCanvas::MetricsFor(canvas.FontsSelected[0]).AveCharWidth;
  EXPECT_EQ(canvas.FontsSelected[0].Width, 0);
  EXPECT_EQ(canvas.FontsSelected[1].Width, 2 * average);
}

TEST(ApplyFont, WithoutMetricsTheWidthOfXIsTheAverage) {
  TPGStyle sheet;
  sheet.TextStyles[0].CharScale = 50;
  FakeCanvas canvas(96);
  // When the metrics call fails, the width of "x" is used as the average, and a scale of 50 halves
  // it.
  canvas.MetricsFail = true;
  sheet.ApplyFontToCanvas(canvas, 0, pgbdUnspecified);
  ASSERT_EQ(canvas.FontsSelected.size(), 2u);
  EXPECT_EQ(canvas.FontsSelected[1].Width, FakeCanvas::CharWidth(u'x', canvas.FontsSelected[0]) / 2);
}

TEST(ApplyFont, DirectionDecidesSpacingAndReadingOrder) {
  struct Case {
    TPGBiDiMode style, doc;
    int extra;
    bool alignSet;
    unsigned align;
  };
  // Spacing reaches the canvas only in the first case, where neither the style nor the document
  // sets a direction. Otherwise the alignment is set: right-to-left if either side asks for it,
  // unless the style's own left-to-right overrides a right-to-left document.
  const Case cases[] = {
      {pgbdUnspecified, pgbdUnspecified, 3, false, 0},
      {pgbdRightToLeft, pgbdUnspecified, 0, true, TA_RTLREADING},
      {pgbdUnspecified, pgbdRightToLeft, 0, true, TA_RTLREADING},
      {pgbdLeftToRight, pgbdRightToLeft, 0, true, TA_LEFT},
  };
  for (const Case& c : cases) {
    TPGStyle sheet;
    sheet.TextStyles[0].CharSpacing = 3;
    sheet.TextStyles[0].BiDiMode = c.style;
    FakeCanvas canvas;
    // 99 is a marker: if it is still there afterwards, the sheet did not touch the alignment.
    canvas.TextAlignFlags = 99;
    sheet.ApplyFontToCanvas(canvas, 0, c.doc);
    EXPECT_EQ(canvas.CharExtra, c.extra);
    EXPECT_EQ(canvas.TextAlignFlags, c.alignSet ? c.align : 99u);
  }
}

TEST(ApplyFont, HandlerCanReplaceTheDefault) {
  TPGStyle sheet;
  int seen = -1;
  // The handler receives the style number. Clearing doDefault stops the sheet from selecting any
  // font.
  sheet.OnApplyStyle = [&](TPGStyle&, ICanvas&, int styleNo, bool& doDefault) {
    seen = styleNo;
    doDefault = false;
  };
  FakeCanvas canvas;
  sheet.ApplyFontToCanvas(canvas, 2, pgbdUnspecified);
  EXPECT_EQ(seen, 2);
  EXPECT_TRUE(canvas.FontsSelected.empty());
}

struct ColorCase {
  const char* name;
  TColor color, back;
  TPGTextDrawStates state;
  TPGColorMode mode;
  bool useMode;
  TColor wantText, wantBrush;
};

class ApplyColors : public testing::TestWithParam<ColorCase> {};

TEST_P(ApplyColors, TextAndBrush) {
  // In the hover case, the style's HoverColor is clNone, so the text colour comes from the sheet's
  // HoverColor, while the style's HoverBackColor is used directly.
  const ColorCase& c = GetParam();
  TPGStyle sheet;
  sheet.TextStyles[0].Color = c.color;
  sheet.TextStyles[0].BackColor = c.back;
  sheet.TextStyles[0].HoverColor = clNone;
  sheet.TextStyles[0].HoverBackColor = 0x00AA00;
  sheet.HoverColor = 0x0000AA;
  FakeCanvas canvas;
  sheet.ApplyColorsToCanvas(canvas, 0, c.state, c.mode, c.useMode);
  EXPECT_EQ(canvas.CurrentTextColor, c.wantText);
  EXPECT_EQ(canvas.Brush().Color, c.wantBrush);
  // Any brush colour of clNone must also give a clear brush, and every other colour a solid one.
  EXPECT_EQ(canvas.Brush().Style, c.wantBrush == clNone ? TBrushStyle::Clear : TBrushStyle::Solid);
}

// Selection uses the highlight colours whether or not the control has focus. Printer colour
// applies only when useMode is set, and turns window text into black and button face into silver.
// Black-and-white mode picks black or white for the text against a background. Without a
// background, white text stays white and red text becomes black. Black-on-white mode drops the
// background.
INSTANTIATE_TEST_SUITE_P(
    Modes, ApplyColors,
    testing::Values(
        ColorCase{"plain", clRed, clNone, {}, pgcmColor, false, clRed, clNone},
        ColorCase{"selected_focused",
                  clRed,
                  clNone,
                  {pgtsSelected, pgtsControlFocused},
                  pgcmColor,
                  false,
                  clHighlightText,
                  clHighlight},
        ColorCase{"selected_unfocused", clRed, clNone, {pgtsSelected}, pgcmColor, false, clHighlightText, clHighlight},
        ColorCase{"hover", clRed, clNone, {pgtsHover}, pgcmColor, false, 0x0000AA, 0x00AA00},
        ColorCase{"printer", clWindowText, clBtnFace, {}, pgcmPrinterColor, true, clBlack, clSilver},
        ColorCase{"printer_unused_without_flag",
                  clWindowText,
                  clBtnFace,
                  {},
                  pgcmPrinterColor,
                  false,
                  clWindowText,
                  clBtnFace},
        ColorCase{"gray", 0x0000FF, clNone, {}, pgcmGrayScale, true, RGB(76, 76, 76), clNone},  // 76.5 to even
        ColorCase{"bw_no_back_white_text", clWhite, clNone, {}, pgcmBlackAndWhite, true, clWhite, clNone},
        ColorCase{"bw_no_back", clRed, clNone, {}, pgcmBlackAndWhite, true, clBlack, clNone},
        ColorCase{"bw_dark_on_light", clNavy, clSilver, {}, pgcmBlackAndWhite, true, clBlack, clWhite},
        ColorCase{"bw_light_on_dark", clSilver, clNavy, {}, pgcmBlackAndWhite, true, clWhite, clBlack},
        ColorCase{"black_on_white", clRed, clBlue, {}, pgcmBlackOnWhite, true, clBlack, clNone}),
    [](const testing::TestParamInfo<ColorCase>& info) { return std::string(info.param.name); });

TEST(ApplyColors, SelectionWithoutTextColourKeepsTheStyles) {
  TPGStyle sheet;
  // With SelTextColor set to clNone, selected text keeps its style's own colour rather than taking
  // a highlight colour.
  sheet.SelTextColor = clNone;
  sheet.TextStyles[0].Color = clMaroon;
  FakeCanvas canvas;
  sheet.ApplyColorsToCanvas(canvas, 0, {pgtsSelected, pgtsControlFocused}, pgcmColor, false);
  EXPECT_EQ(canvas.CurrentTextColor, clMaroon);
}

TEST(BorderGeometry, TotalWidths) {
  struct Case {
    TPGBorderStyle style;
    int width, internal, total;
  };
  // The totals fit these sums: single = width; double = 2 + 1 + 2 = 5; triple = three widths and
  // two gaps, 2 + 3 + 2 + 3 + 2 = 12; thick inside = 4 + 1 + 2 = 7; thick outside = 2 + 2 + 1 = 5.
  const Case cases[] = {{pgbNone, 2, 1, 0},    {pgbSingle, 2, 1, 2},      {pgbDouble, 2, 1, 5},
                        {pgbTriple, 2, 3, 12}, {pgbThickInside, 2, 1, 7}, {pgbThickOutside, 1, 2, 5}};
  for (const Case& c : cases) {
    TPGBorder b;
    b.Style = c.style;
    b.Width = c.width;
    b.InternalWidth = c.internal;
    EXPECT_EQ(b.GetTotalWidth(), c.total) << static_cast<int>(c.style);
  }
}

TEST(BorderDrawing, DoubleBorderDrawsTwoFramesOutwards) {
  TPGBorder b;
  b.Style = pgbDouble;
  b.Color = clRed;
  b.BorderOffsets.SetAll(2);
  b.VisibleBorders.Left = false;
  FakeCanvas canvas;
  // Offsets of 2 put the first frame at (8,8)-(52,32), 2 px outside the rect, and the second frame
  // 2 px further out. Each visible side is its own moveto/lineto pair, the hidden left side is
  // skipped, and the log ends with the pen being set again.
  b.Draw({10, 10, 50, 30}, canvas);
  const std::vector<std::string> expected = {
      "pen 000000FF 1 insideframe",
      "moveto 8,8",
      "lineto 52,8",
      "moveto 52,8",
      "lineto 52,32",
      "moveto 52,32",
      "lineto 8,32",
      "pen 000000FF 1 insideframe",
      "moveto 6,6",
      "lineto 54,6",
      "moveto 54,6",
      "lineto 54,34",
      "moveto 54,34",
      "lineto 6,34",
      "pen 000000FF 1 insideframe",
  };
  EXPECT_EQ(canvas.Log, expected);
}

TEST(BorderDrawing, ThickOutsideHasTheWideOuterLineAndPrintsScaled) {
  TPGBorder b;
  b.Style = pgbThickOutside;
  b.Width = 1;
  b.VisibleBorders = TPGBooleanRect(false);
  b.VisibleBorders.Top = true;
  FakeCanvas canvas;
  // The two resolutions, 96 and 192, double each pen width, and black-and-white mode makes the pen
  // black.
  b.Draw({0, 0, 100, 20}, canvas, pgcmBlackAndWhite, 96, 192);
  // Inner line first at width 1 (scaled to 2), then the outer line doubled (scaled to 4);
  // between them the frame grows by unit + gap (2 + 2) and its bottom-right by a unit.
  const std::vector<std::string> expected = {
      "pen 00000000 2 insideframe", "moveto 0,0",   "lineto 100,0",
      "pen 00000000 4 insideframe", "moveto -4,-4", "lineto 106,-4",
      "pen 00000000 1 insideframe",
  };
  EXPECT_EQ(canvas.Log, expected);
}

TEST(DefaultDrawings, CheckpointMarks) {
  TPGStyle sheet;
  FakeCanvas canvas;
  // With item 5, a circle reaching 2 px around (30, 40) is drawn first. Then comes a dotted line
  // at y 40 across the full width of 200.
  sheet.PaintCheckpoint(canvas, 30, 40, 5, 0, true, nullptr, 200);
  const std::vector<std::string> expected = {"brush 1FFFFFFF clear", "pen 0000FF00 1 solid", "ellipse 28,38-32,42",
                                             "pen 0000FF00 1 dot",   "moveto 0,40",          "lineto 200,40",
                                             "pen 0000FF00 1 solid"};
  EXPECT_EQ(canvas.Log, expected);

  FakeCanvas pending;
  // With -1 there is no circle, so the dotted pen is the second log entry, and the other arguments
  // change its colour.
  sheet.PaintCheckpoint(pending, 30, 40, -1, 10, false, nullptr, 200);
  EXPECT_EQ(pending.Log[1], "pen 00008000 1 dot");  // no circle without an item
}

TEST(DefaultDrawings, PageBreakEndsInATriangle) {
  TPGStyle sheet;
  FakeCanvas canvas;
  // The line stops 8 px short of the 300 px width and ends in a triangle 8 px wide and 8 px tall
  // below it. A soft break changes only the pen colour.
  sheet.PaintPageBreak(canvas, 100, 0, pgpbPageBreak, nullptr, 300);
  const std::vector<std::string> expected = {"pen FF000010 1 solid", "brush FF000005 solid", "moveto 0,100",
                                             "lineto 292,100", "polygon 292,100 300,108 292,108"};
  EXPECT_EQ(canvas.Log, expected);
  FakeCanvas soft;
  sheet.PaintPageBreak(soft, 100, 0, pgpbSoftPageBreak, nullptr, 300);
  EXPECT_EQ(soft.Log[0], "pen FF00000F 1 solid");
}

TEST(DefaultDrawings, ParagraphBackground) {
  TPGStyle sheet;
  sheet.ParaStyles[1].Background.Color = clBtnFace;
  FakeCanvas canvas;
  // Paragraph style 0 has no background colour, so nothing is logged.
  sheet.PaintParaBack(canvas, 0, {0, 0, 10, 10}, pgcmColor);  // no colour: nothing
  EXPECT_TRUE(canvas.Log.empty());
  // Printer mode turns button face into silver, and the fill reaches one pixel past the given
  // right and bottom edges. Black-and-white mode paints no background at all.
  sheet.PaintParaBack(canvas, 1, {0, 0, 10, 10}, pgcmPrinterColor);
  const std::vector<std::string> expected = {"brush 00C0C0C0 solid", "fillrect 0,0-11,11"};
  EXPECT_EQ(canvas.Log, expected);
  FakeCanvas bw;
  sheet.PaintParaBack(bw, 1, {0, 0, 10, 10}, pgcmBlackAndWhite);
  EXPECT_TRUE(bw.Log.empty());
}

TEST(StyleText, EffectsOfTheDefaultDrawing) {
  // "a b" in Arial 10 pt on the fake canvas: 7 + 4 + 7 px, ascent 12.
  struct Case {
    const char* name;
    void (*setUp)(TFontInfo&);
    TPGTextDrawStates state;
    std::vector<std::string> drawn;  // the drawing calls after the colours are set
  };
  // The background fills x 10 to 30 while the text starts at 12. The overline runs along y 0 from
  // the text's start to 30. The space spans 19 to 23 (12 + 7 to 12 + 7 + 4), so its dot is filled
  // at x 21.
  const Case cases[] = {
      {"plain", [](TFontInfo&) {}, {}, {"text 12,0 \"a b\""}},
      {"background over the whole width, the text after the room before it",
       [](TFontInfo& f) { f.BackColor = clLime; },
       {},
       {"fillrect 10,0-30,16", "text 12,0 \"a b\""}},
      {"capitals", [](TFontInfo& f) { f.StyleEx.Include(pgfsAllCaps); }, {}, {"text 12,0 \"A B\""}},
      {"overline from the text to the end",
       [](TFontInfo& f) { f.StyleEx.Include(pgfsOverline); },
       {},
       {"text 12,0 \"a b\"", "moveto 12,0", "lineto 30,0"}},
      {"a dot in the middle of each space",
       [](TFontInfo&) {},
       {pgtsSpecialCharacters},
       {"text 12,0 \"a b\"", "fillrect 21,9-22,10"}},
  };
  for (const Case& c : cases) {
    TPGStyle sheet;
    c.setUp(sheet.TextStyles[0]);
    FakeCanvas canvas;
    sheet.ApplyFontToCanvas(canvas, 0, pgbdUnspecified);
    // Clearing the log after the font is applied leaves only what PaintStyleText itself does.
    canvas.Log.clear();
    sheet.PaintStyleText(u"a b", canvas, 3, 1, nullptr, 0, 2, 10, 0, 20, 16, c.state);
    std::vector<std::string> drawn;
    // Only the text, fill and line calls are compared, so pen and colour setup cannot change a
    // case.
    for (const std::string& l : canvas.Log) {
      if (l.rfind("text ", 0) == 0 || l.rfind("fillrect", 0) == 0 || l.rfind("moveto", 0) == 0 ||
          l.rfind("lineto", 0) == 0)
        drawn.push_back(l);
    }
    EXPECT_EQ(drawn, c.drawn) << c.name;
    EXPECT_EQ(sheet.DrawItemNo, -1) << c.name;  // nothing of one painting stays in the shared sheet
  }
}

TEST(StyleText, AHandlerSeesTheShownTextAndCanReplaceTheDrawing) {
  TPGStyle sheet;
  sheet.TextStyles[0].StyleEx.Include(pgfsAllCaps);
  std::u16string seen;
  int seenItem = -1;
  sheet.OnDrawStyleText = [&](TPGStyle& sender, const std::u16string& s, ICanvas&, int, int, int, int, int, int,
                              TPGTextDrawStates, bool& doDefault) {
    seen = s;
    seenItem = sender.DrawItemNo;
    doDefault = false;
  };
  FakeCanvas canvas;
  // With all caps set, the handler receives the shown text "AB" rather than "ab", and DrawItemNo
  // holds the item number 5 during the call. Clearing doDefault leaves the canvas log empty.
  sheet.PaintStyleText(u"ab", canvas, 5, 1, nullptr, 0, 0, 0, 0, 14, 16, {});
  EXPECT_EQ(seen, u"AB");
  EXPECT_EQ(seenItem, 5);
  EXPECT_TRUE(canvas.Log.empty());
}

}  // namespace
}  // namespace pagora
