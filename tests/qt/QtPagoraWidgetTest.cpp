// The viewer widget as the core's host: painting, posted messages, scroll bars, odd sizes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "QtViewerWindow.h"
#include "qt/QtCanvas.h"

namespace pagora {
namespace {

using test::NumberedLines;
using test::TViewerWindow;

TEST(QtPagoraWidget, PaintsDarkTextOnWhite) {
  TViewerWindow w(NumberedLines(3));
  // grab() renders the viewport off screen, so the pixels can be read without screen capture.
  const QImage image = w.Viewport()->grab().toImage();
  ASSERT_FALSE(image.isNull());
  int dark = 0, light = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int grey = qGray(image.pixel(x, y));
      // Grey below 100 counts as text, and above 240 as background.
      dark += grey < 100 ? 1 : 0;
      light += grey > 240 ? 1 : 0;
    }
  EXPECT_GT(dark, 50);
  // More than nine tenths of the pixels must be light; for a 300 by 200 image that is over 54000.
  EXPECT_GT(light, image.width() * image.height() * 9 / 10);
  // The bottom-right pixel lies beyond the three short lines and must be pure white.
  EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), qRgb(255, 255, 255));
}

TEST(QtPagoraWidget, PostedMessagesComeAfterTheCurrentEvent) {
  TViewerWindow w(NumberedLines(3));
  std::vector<std::string> log;
  w.Core().OnJump = [&](TCustomPagora&, int id) { log.push_back("jump " + std::to_string(id)); };
  w.Core().OnPGMouseDown = [&](TCustomPagora& core, TMouseButton, TShiftState, int, int, int) {
    // The message is posted from inside the mouse-down handler; the log shows that it is not
    // delivered there, only when the widget's posted events are dispatched afterwards.
    core.PostEvent(std::make_unique<TPGJumpMessageData>(7));
    log.push_back("down");
  };
  QTest::mousePress(w.Viewport(), Qt::LeftButton, {}, {10, 8});
  EXPECT_EQ(log, std::vector<std::string>{"down"});
  QCoreApplication::sendPostedEvents(&w.Widget());
  EXPECT_EQ(log, (std::vector<std::string>{"down", "jump 7"}));
  // The release ends the press that was left open.
  QTest::mouseRelease(w.Viewport(), Qt::LeftButton, {}, {10, 8});
}

TEST(QtPagoraWidget, PostedMessagesDieWithTheWidget) {
  int delivered = 0;
  {
    TViewerWindow w(NumberedLines(1));
    w.Core().OnJump = [&](TCustomPagora&, int) { ++delivered; };
    // The window is destroyed while this message is still pending.
    w.Core().PostEvent(std::make_unique<TPGJumpMessageData>(1));
  }
  // Dispatching all posted events after the window is gone must not run the handler, so delivered
  // stays 0.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(delivered, 0);
}

TEST(QtPagoraWidget, ScrollBarShowsTheCoresRange) {
  TViewerWindow w(NumberedLines(100), {200, 100});
  const TCustomPagora& core = w.Core();
  const QScrollBar& bar = *w.Widget().verticalScrollBar();
  ASSERT_GT(core.VUnits(), core.VPageUnits());
  EXPECT_EQ(bar.minimum(), 0);
  // The bar's value is the top position, so its maximum is the last top position: for example, 100
  // units with a 20-unit page give a maximum of 80.
  EXPECT_EQ(bar.maximum(), core.VUnits() - core.VPageUnits());
  EXPECT_EQ(bar.pageStep(), core.VPageUnits());
  EXPECT_TRUE(bar.isVisible());
  EXPECT_FALSE(w.Widget().horizontalScrollBar()->isVisible());  // the lines fit

  // Hiding the core's vertical bar maps to Qt's always-off policy rather than to merely hiding the
  // widget.
  w.Core().SetVScrollVisible(false);
  EXPECT_EQ(w.Widget().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

struct TBarCase {
  const char* Name;
  QAbstractSlider::SliderAction Action;
  int Position;  // for SliderMove
  // A negative value stands for the last top position, which is VUnits minus VPageUnits.
  int Units;     // expected; -1 for the last position
};

TEST(QtPagoraWidget, ScrollBarActionsScrollTheCore) {
  TViewerWindow w(NumberedLines(100), {200, 100});
  QScrollBar& bar = *w.Widget().verticalScrollBar();
  const int last = w.Core().VUnits() - w.Core().VPageUnits();
  const int page = w.Core().VPageUnits();
  const TBarCase cases[] = {
      {"line down", QAbstractSlider::SliderSingleStepAdd, 0, 1},
      {"page down", QAbstractSlider::SliderPageStepAdd, 0, page},
      {"to the end", QAbstractSlider::SliderToMaximum, 0, -1},
      {"the thumb moved", QAbstractSlider::SliderMove, 5, 5},
  };
  for (const TBarCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from the top, so the expected positions are absolute.
    w.Core().SetVPos(0);
    if (c.Action == QAbstractSlider::SliderMove)
      bar.setSliderPosition(c.Position);  // as a drag does; it triggers the action
    else bar.triggerAction(c.Action);
    const int expected = c.Units < 0 ? last : c.Units;
    EXPECT_EQ(w.Core().VPos(), expected);
    // Both the core and the bar must reach the same position, so the action scrolls the core and
    // the bar shows the result.
    EXPECT_EQ(bar.value(), expected);
  }
}

// Scrolling paints what came into view as strips; they must join up to the whole.
TEST(QtPagoraWidget, StripsPaintLikeTheWhole) {
  TViewerWindow w(NumberedLines(100), {200, 100});
  const QSize size = w.Viewport()->size();
  auto paint = [&](QImage& image, const QRect& r) {
    QPainter painter(&image);
    // Each call builds a fresh font cache and canvas, as separate paint events would.
    TQtFontCache fonts;
    TQtCanvas canvas(painter, &fonts);
    w.Core().Paint(canvas, Bounds(r.x(), r.y(), r.width(), r.height()));
  };
  // Both images start black, so any area that the strips leave unpainted shows up as a difference.
  QImage whole(size, QImage::Format_RGB32), strips(size, QImage::Format_RGB32);
  whole.fill(Qt::black);
  strips.fill(Qt::black);
  paint(whole, QRect(QPoint(0, 0), size));
  // Strips are 10 pixels tall; when the height is not a multiple of 10, the last strip reaches
  // past the bottom edge.
  for (int y = 0; y < size.height(); y += 10) paint(strips, QRect(0, y, size.width(), 10));
  int differing = 0;
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      if (whole.pixel(x, y) != strips.pixel(x, y)) ++differing;
  EXPECT_EQ(differing, 0);
}

// Without tracking the document stays while the thumb is dragged and follows on release.
TEST(QtPagoraWidget, ThumbWithoutTrackingScrollsOnRelease) {
  TViewerWindow w(NumberedLines(100), {200, 100});
  w.Core().Tracking = false;
  // UpdateScrollBars passes the core's Tracking setting to the bar, which the next check confirms.
  w.Core().UpdateScrollBars();
  QScrollBar& bar = *w.Widget().verticalScrollBar();
  EXPECT_FALSE(bar.hasTracking());
  // With the slider held down and tracking off, moving it changes only the slider position, so the
  // core stays at 0.
  bar.setSliderDown(true);
  bar.setSliderPosition(7);
  EXPECT_EQ(w.Core().VPos(), 0);
  // Releasing the slider commits position 7 to the core.
  bar.setSliderDown(false);
  EXPECT_EQ(w.Core().VPos(), 7);
}

TEST(QtPagoraWidget, TinySizesPaintAndTakeInput) {
  // The sizes include zero and single-pixel extents in either direction.
  for (const QSize size : {QSize(0, 0), QSize(1, 1), QSize(1, 300), QSize(300, 1)}) {
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    test::TUnicodeStyle style;
    TQtPagoraWidget widget;
    widget.Core().SetStyle(&style);
    widget.resize(200, 100);
    widget.show();
    test::LoadText(widget.Core(), NumberedLines(30));
    // The window shrinks only after the text has been loaded at a normal size.
    widget.resize(size);
    QCoreApplication::processEvents();
    (void)widget.grab();
    QTest::mouseClick(widget.viewport(), Qt::LeftButton, {}, {0, 0});
    QTest::keyClick(&widget, Qt::Key_PageDown);
    // Resized is also called directly, after the key press has scrolled.
    widget.Core().Resized();
    QCoreApplication::processEvents();
    // Paint, click, Page Down and resize must all complete at each size, and VPos must stay
    // non-negative.
    EXPECT_GE(widget.Core().VPos(), 0);
  }
}

}  // namespace
}  // namespace pagora
