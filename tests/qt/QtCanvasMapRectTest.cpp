// Drawing in a logical rectangle that lands scaled in a target one, as a preview draws a page.
#include <gtest/gtest.h>

#include <QImage>

#include "QtTestImage.h"
#include "qt/QtCanvas.h"

namespace pagora {
namespace {

using test::TImageDrawing;

TEST(QtCanvasMapRect, DrawingLandsScaledInTheTargetUntilRestore) {
  const struct {
    const char* label;
    TRect logical, target;
    TRect drawn;  // filled in logical coordinates
    TRect box;    // what gets painted
  } cases[] = {
      {"shrunk by ten", {0, 0, 400, 300}, {0, 0, 40, 30}, {100, 100, 200, 200}, {10, 10, 20, 20}},
      {"moved and shrunk", {0, 0, 100, 100}, {20, 10, 30, 20}, {0, 0, 100, 100}, {20, 10, 30, 20}},
      {"logical origin away from zero",
       {1000, 2000, 1100, 2100},
       {5, 5, 15, 15},
       {1000, 2000, 1050, 2050},
       {5, 5, 10, 10}},
      {"unequal scales", {0, 0, 100, 10}, {0, 0, 10, 20}, {0, 0, 100, 5}, {0, 0, 10, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TImageDrawing d;
    TQtCanvas& canvas = d.Canvas();
    canvas.SetBrush({clBlack, TBrushStyle::Solid});
    canvas.Save();
    ASSERT_TRUE(canvas.MapRect(c.logical, c.target));
    canvas.FillRect(c.drawn);
    canvas.Restore();
    EXPECT_EQ(d.TouchedBox(), c.box);
  }
}

TEST(QtCanvasMapRect, RestoreBringsBackTheScaleAndTheClipBox) {
  TImageDrawing d;
  TQtCanvas& canvas = d.Canvas();
  canvas.SetBrush({clBlack, TBrushStyle::Solid});
  canvas.Save();
  ASSERT_TRUE(canvas.MapRect({0, 0, 400, 300}, {0, 0, 40, 30}));
  // The clip box is in the logical coordinates drawing now uses.
  EXPECT_EQ(canvas.ClipBox(), (TRect{0, 0, 400, 300}));
  canvas.Restore();
  EXPECT_EQ(canvas.ClipBox(), (TRect{0, 0, 40, 30}));
  canvas.FillRect({30, 20, 32, 22});
  EXPECT_EQ(d.TouchedBox(), (TRect{30, 20, 32, 22}));
}

TEST(QtCanvasMapRect, TextIsScaledWithTheRest) {
  TImageDrawing d(200, 100);
  TQtCanvas& canvas = d.Canvas();
  TFontSpec font;
  font.PixelSize = 200;
  canvas.SetFont(font);
  canvas.Save();
  ASSERT_TRUE(canvas.MapRect({0, 0, 2000, 1000}, {0, 0, 200, 100}));
  canvas.TextOut(0, 0, u"HHHH");
  canvas.Restore();
  const TRect box = d.TouchedBox();
  // Text 200 pixels tall drawn at a tenth of its size: about 20 pixels, never 200.
  EXPECT_GT(box.Height(), 5);
  EXPECT_LT(box.Height(), 25);
  EXPECT_LT(box.Right, 100);
}

TEST(QtCanvasMapRect, CanvasesThatCannotScaleSaySo) {
  const QImage device(10, 10, QImage::Format_RGB32);
  TQtCanvas measuring(device);
  EXPECT_FALSE(measuring.MapRect({0, 0, 100, 100}, {0, 0, 10, 10}));

  // An empty logical rectangle has no scale; the drawing stays unscaled.
  TImageDrawing d;
  d.Canvas().SetBrush({clBlack, TBrushStyle::Solid});
  d.Canvas().Save();
  EXPECT_FALSE(d.Canvas().MapRect({0, 0, 0, 100}, {0, 0, 10, 10}));
  EXPECT_FALSE(d.Canvas().MapRect({0, 0, 100, 100}, {0, 0, 0, 10}));
  d.Canvas().FillRect({1, 1, 3, 3});
  d.Canvas().Restore();
  EXPECT_EQ(d.TouchedBox(), (TRect{1, 1, 3, 3}));
}

}  // namespace
}  // namespace pagora
