// Shapes, lines, pictures and clips at coordinates up to the ends of int: no overflow (the
// sanitizer build aborts on it), and what shows on the device is what the shape covers.
#include <gtest/gtest.h>

#include <climits>

#include "QtTestImage.h"
#include "platform/Colors.h"
#include "platform/RasterImage.h"
#include "qt/QtCanvas.h"

namespace pagora {
namespace {

using test::TImageDrawing;

constexpr TRect kEverything{INT_MIN, INT_MIN, INT_MAX, INT_MAX};

TEST(QtCanvasExtremes, FilledShapesCoverTheWholeImage) {
  const struct {
    const char* label;
    void (*draw)(TQtCanvas&);
  } cases[] = {
      {"fill", [](TQtCanvas& c) { c.FillRect(kEverything); }},
      {"rectangle with a brush and no pen",
       [](TQtCanvas& c) {
         c.SetPen({clBlack, 1, TPenStyle::Clear});
         c.Rectangle(kEverything);
       }},
      {"inside frame wider than the box",
       [](TQtCanvas& c) {
         c.SetPen({clBlack, INT_MAX, TPenStyle::InsideFrame});
         c.Rectangle({0, 0, INT_MAX, INT_MAX});
       }},
      {"clipped to everything",
       [](TQtCanvas& c) {
         c.IntersectClip(kEverything);
         c.FillRect({INT_MIN, 0, INT_MAX, INT_MAX});
         c.FillRect({INT_MIN, INT_MIN, INT_MAX, 0});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TImageDrawing d;
    d.Canvas().SetBrush({clRed, TBrushStyle::Solid});
    c.draw(d.Canvas());
    EXPECT_EQ(d.TouchedCount(), 40 * 30);
  }
}

TEST(QtCanvasExtremes, LinesAndOutlinesShowWhereTheyCrossTheImage) {
  const struct {
    const char* label;
    TPoint from, to;
    TPoint on, off;  // a pixel on the line and one beside it
  } lines[] = {
      {"across", {INT_MIN, 7}, {INT_MAX, 7}, {20, 7}, {20, 8}},
      {"back across", {INT_MAX, 7}, {INT_MIN, 7}, {0, 7}, {0, 6}},
      {"down", {5, INT_MIN}, {5, INT_MAX}, {5, 29}, {6, 29}},
      {"diagonal", {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {10, 10}, {10, 20}},
      {"from far away into the image", {-(1 << 30), 12}, {30, 12}, {29, 12}, {31, 12}},
  };
  for (const auto& l : lines) {
    SCOPED_TRACE(l.label);
    TImageDrawing d;
    d.Canvas().SetPen({clBlack, 1, TPenStyle::Solid});
    d.Canvas().MoveTo(l.from.X, l.from.Y);
    d.Canvas().LineTo(l.to.X, l.to.Y);
    EXPECT_TRUE(d.Dark(l.on.X, l.on.Y));
    EXPECT_FALSE(d.Touched(l.off.X, l.off.Y));
  }
  // An outline whose left and right sides lie far outside: its top and bottom rows.
  TImageDrawing d;
  d.Canvas().SetPen({clBlack, 1, TPenStyle::Solid});
  d.Canvas().SetBrush({clWhite, TBrushStyle::Clear});
  d.Canvas().Rectangle({INT_MIN, 5, INT_MAX, 10});
  EXPECT_EQ(d.TouchedBox(), (TRect{0, 5, 40, 10}));
  EXPECT_EQ(d.TouchedCount(), 2 * 40);
}

TEST(QtCanvasExtremes, APictureFarLargerThanTheImageShowsItsMatchingPart) {
  // Two pixels, red then blue, stretched from far left to the image's right edge: their
  // boundary lies far left of the image, which shows only the blue one.
  const TRasterImage picture{2, 1, {MakeARGB(255, 255, 0, 0), MakeARGB(255, 0, 0, 255)}};
  TImageDrawing d;
  d.Canvas().DrawImage({-(1 << 30), 0, 40, 30}, picture, false);
  for (const TPoint p : {TPoint{0, 0}, TPoint{20, 15}, TPoint{39, 29}}) {
    EXPECT_EQ(qBlue(d.Pixel(p.X, p.Y)), 255) << p.X;
    EXPECT_EQ(qRed(d.Pixel(p.X, p.Y)), 0) << p.X;
  }
}

TEST(QtCanvasExtremes, EllipsesAndPolygonsAtTheEndsOfIntDrawNothingWrong) {
  TImageDrawing d;
  d.Canvas().SetPen({clBlack, 3, TPenStyle::Solid});
  d.Canvas().SetBrush({clRed, TBrushStyle::Solid});
  d.Canvas().Ellipse({INT_MAX - 4, INT_MAX - 4, INT_MAX, INT_MAX});  // far outside
  d.Canvas().Ellipse(kEverything);
  const TPoint triangle[3] = {{INT_MAX - 8, INT_MAX - 8}, {INT_MAX, INT_MAX}, {INT_MAX - 8, INT_MAX}};
  d.Canvas().Polygon(triangle);
  d.Canvas().SetPen({clBlack, 1, TPenStyle::Solid});
  d.Canvas().Polygon(triangle);
  EXPECT_EQ(d.TouchedCount(), 40 * 30);  // the huge ellipse's inside
}

}  // namespace
}  // namespace pagora
