// The page view and the zoom on screen: the editor's picture at 100 % and at 200 %, compared.
// The sheet and the text are twice as large, the text is drawn at its size (as sharp as at
// 100 %, with as few half-tones), and a page view of another width wraps elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <memory>

#include "QtViewerWindow.h"
#include "editing/PagoraEdit.h"
#include "layout/PageView.h"
#include "qt/QtPagoraWidget.h"

namespace pagora {
namespace {

struct TShot {
  int SheetLeft = -1, SheetRight = -1;  // the white sheet's edges on the first text row
  int InkTop = -1, InkBottom = -1;      // the first line's dark pixels
  int HalfTones = 0;                    // pixels of the first line neither dark nor light
};

// What a picture of the editor shows: the sheet is the run of white across the row through
// the first line; ink is what is dark inside it.
TShot Measure(const QImage& image) {
  TShot shot;
  // The first dark row inside the widget, below the desk's top.
  for (int y = 0; y < image.height() && shot.InkTop < 0; ++y)
    for (int x = image.width() / 8; x < image.width() * 7 / 8; ++x)
      if (qGray(image.pixel(x, y)) < 80) {
        shot.InkTop = y;
        break;
      }
  if (shot.InkTop < 0) return shot;
  // The line's ink ends at the first row below that is free of it.
  shot.InkBottom = shot.InkTop;
  for (int y = shot.InkTop; y < image.height(); ++y) {
    bool ink = false;
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 80) ink = true;
    if (!ink) break;
    shot.InkBottom = y;
  }
  const int row = shot.InkTop;
  for (int x = 0; x < image.width(); ++x) {
    if (qGray(image.pixel(x, row)) >= 250) {
      if (shot.SheetLeft < 0) shot.SheetLeft = x;
      shot.SheetRight = x;
    }
  }
  for (int y = shot.InkTop; y <= shot.InkBottom; ++y)
    for (int x = shot.SheetLeft; x <= shot.SheetRight; ++x) {
      const int g = qGray(image.pixel(x, y));
      if (g > 60 && g < 200) ++shot.HalfTones;
    }
  return shot;
}

class PageViewZoom : public testing::Test {
protected:
  PageViewZoom() {
    widget_ = std::make_unique<TQtPagoraWidget>(std::make_unique<TPagoraEdit>());
    widget_->resize(1000, 600);
    Core().SetStyle(&sheet_);
    widget_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(widget_.get()));
    test::LoadText(Core(), "Sheets of paper hold the text of the page, and the zoom shows it larger");
  }
  TCustomPagoraEdit& Core() { return static_cast<TCustomPagoraEdit&>(widget_->Core()); }
  TShot Shot() {
    widget_->clearFocus();  // no blinking caret in the pictures
    QCoreApplication::processEvents();
    return Measure(widget_->viewport()->grab().toImage());
  }

  test::TUnicodeStyle sheet_;
  std::unique_ptr<TQtPagoraWidget> widget_;
};

TEST_F(PageViewZoom, TwiceTheZoomShowsTwiceTheSheetAndTheTextAtItsSize) {
  // A page 400 pixels wide with margins of 40: a sheet narrower than the window.
  Core().SetPageView({true, 400, 560, 40, 40, 40, 40});
  const TShot at100 = Shot();
  ASSERT_GE(at100.InkTop, 0) << "the text shows";
  EXPECT_NEAR(at100.SheetRight - at100.SheetLeft + 1, 400, 2);
  EXPECT_NEAR((at100.SheetLeft + at100.SheetRight) / 2, widget_->viewport()->width() / 2, 2) << "centred";

  widget_->resize(1400, 900);
  Core().SetZoom(200);
  const TShot at200 = Shot();
  ASSERT_GE(at200.InkTop, 0);
  EXPECT_NEAR(at200.SheetRight - at200.SheetLeft + 1, 800, 3);
  const int line100 = at100.InkBottom - at100.InkTop + 1, line200 = at200.InkBottom - at200.InkTop + 1;
  EXPECT_NEAR(line200, 2 * line100, 3);
  // Text scaled as a picture smears every edge into half-tones, four times as many at twice
  // the size; drawn at its size, the glyphs' edges grow only as the outlines do.
  EXPECT_LT(at200.HalfTones, 3 * std::max(at100.HalfTones, 1));

  Core().SetZoom(100);
  Core().SetPageView({});
  const TShot web = Shot();
  EXPECT_LT(web.SheetLeft, 5) << "the web layout fills the window";
}

}  // namespace
}  // namespace pagora
