// Mouse and wheel events reach the viewer's core through the widget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <vector>

#include "QtViewerWindow.h"
#include "qt/QtCursors.h"

namespace pagora {
namespace {

using test::NumberedLines;
using test::TViewerWindow;

constexpr int kJumpStyle = 4;  // "Jump 1" in the default style sheet

TEST(QtPagoraWidgetMouse, DragSelectsAndAClickDeselects) {
  TViewerWindow w(NumberedLines(5));
  QWidget* viewport = w.Viewport();
  QTest::mousePress(viewport, Qt::LeftButton, {}, {10, 8});
  QTest::mouseMove(viewport, {60, 30});
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, {60, 30});
  ASSERT_TRUE(w.Core().HasSelection());
  EXPECT_NE(w.Core().GetSelectionTextW().find(u"Line 2"), std::u16string::npos);

  // A click well away from the drag, at (100, 60), with no movement in between must clear the
  // selection.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, {100, 60});
  EXPECT_FALSE(w.Core().HasSelection());
}

TEST(QtPagoraWidgetMouse, DoubleClickSelectsAWordAndAThirdClickTheParagraph) {
  TViewerWindow w("alpha beta gamma\nnext line\n");
  QWidget* viewport = w.Viewport();
  // (50, 8) is taken to fall inside the word "beta" on the first line.
  const QPoint inBeta{50, 8};
  QTest::mouseClick(viewport, Qt::LeftButton, {}, inBeta);
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, inBeta);
  EXPECT_EQ(w.Core().GetSelectionTextW(), u"beta");
  // The last argument of QTest::mouseClick is a delay in milliseconds: 10 ms keeps this click
  // inside the double-click interval, so it counts as a third click and widens the selection from
  // the word to the whole paragraph.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, inBeta, 10);
  EXPECT_EQ(w.Core().GetSelectionTextW(), u"alpha beta gamma");
  // Later, the same press is a click again.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, inBeta,
                    QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
  // Waiting the double-click interval plus 100 ms makes the press a single click, which clears the
  // selection.
  EXPECT_FALSE(w.Core().HasSelection());
}

// The move is sent synchronously with no button held, so it exercises hover handling rather than
// dragging.
void MoveTo(QWidget* viewport, QPoint p) {
  QMouseEvent move(QEvent::MouseMove, p, viewport->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
}

TEST(QtPagoraWidgetMouse, HoverSetsCursorsAndLeavingEndsIt) {
  // With kJumpStyle the text carries a link under (15, 8): hovering it must set the core's
  // HoveredJump to an index of at least 0 and show the pointing hand.
  TViewerWindow w(NumberedLines(2), {300, 200}, kJumpStyle);
  QWidget* viewport = w.Viewport();
  MoveTo(viewport, {15, 8});
  EXPECT_GE(w.Core().HoveredJump(), 0);
  EXPECT_EQ(viewport->cursor().shape(), Qt::PointingHandCursor);

  MoveTo(viewport, {1, 8});  // the left margin selects lines
  // The line-selecting margin uses a bitmap cursor rather than one of Qt's standard shapes.
  EXPECT_EQ(viewport->cursor().shape(), Qt::BitmapCursor);

  MoveTo(viewport, {15, 8});
  ASSERT_GE(w.Core().HoveredJump(), 0);
  // A Leave event must reset HoveredJump to -1, or the link would stay hovered after the pointer
  // has gone.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(viewport, &leave);
  EXPECT_EQ(w.Core().HoveredJump(), -1);
}

TEST(QtPagoraWidgetMouse, ClickOnLinkJumps) {
  TViewerWindow w(NumberedLines(2), {300, 200}, kJumpStyle);
  // With FirstJumpNo set to 10, the clicked link is reported to OnJump as id 10; the one-element
  // vector also shows that a click fires exactly once.
  w.Core().FirstJumpNo = 10;
  std::vector<int> jumps;
  w.Core().OnJump = [&](TCustomPagora&, int id) { jumps.push_back(id); };
  QTest::mouseClick(w.Viewport(), Qt::LeftButton, {}, {15, 8});
  EXPECT_EQ(jumps, std::vector<int>{10});
}

// Holding the button below the window scrolls on the core's timer.
TEST(QtPagoraWidgetMouse, DragBelowTheWindowScrollsOnTheTimer) {
  TViewerWindow w(NumberedLines(100), {200, 100});
  QWidget* viewport = w.Viewport();
  QTest::mousePress(viewport, Qt::LeftButton, {}, {10, 8});
  // After this single move no further mouse events arrive, so any scrolling seen during the wait
  // of up to 2000 ms can only come from a timer.
  QTest::mouseMove(viewport, {10, viewport->height() + 40});
  const int before = w.Core().VPos();
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.Core().VPos() > before; }, 2000));
  // The release ends the drag that the press began.
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, {10, viewport->height() + 40});
}

TEST(QtPagoraWidgetMouse, RightClickOpensTheMenuOrAsksForOne) {
  TViewerWindow w(NumberedLines(3));
  // With no context menu set, a right click must emit PopupMenuRequested once, with the click
  // point mapped to global coordinates.
  QSignalSpy asked(&w.Widget(), &TQtPagoraWidget::PopupMenuRequested);
  QTest::mouseClick(w.Viewport(), Qt::RightButton, {}, {20, 8});
  ASSERT_EQ(asked.count(), 1);
  EXPECT_EQ(asked.at(0).at(0).toPoint(), w.Viewport()->mapToGlobal(QPoint(20, 8)));

  QMenu menu;
  menu.addAction("Copy");
  // Once a menu is set, the widget pops it up itself and the signal count stays at 1.
  w.Widget().setContextMenu(&menu);
  QTest::mouseClick(w.Viewport(), Qt::RightButton, {}, {20, 8});
  EXPECT_TRUE(menu.isVisible());
  EXPECT_EQ(asked.count(), 1);
  // The menu is hidden before the local QMenu goes out of scope.
  menu.hide();
}

// A window that takes the wheel events its children leave.
class TWheelParent : public QWidget {
public:
  // Number of wheel events that reached this parent.
  int Received = 0;

protected:
  // Accepting the event stops it from travelling further up.
  void wheelEvent(QWheelEvent* e) override {
    ++Received;
    e->accept();
  }
};

// One wheel scenario: the deltas sent in order, the core's WheelStep, the expected VPos
// afterwards, and whether the parent must see the event.
struct TWheelCase {
  const char* Name;
  std::vector<int> Deltas;  // eighths of a degree, negative towards the user
  // Assigned to the core's WheelStep; 0 is the case where the wheel goes to the parent.
  int WheelStep;
  int Units;  // the scroll position afterwards
  bool ToParent;
};

TEST(QtPagoraWidgetMouse, WheelScrollsByNotchesOrGoesToTheParent) {
  // The system setting is fixed at 3 lines, so the expectations depend only on WheelStep: one
  // notch of -120 with a step of 2 gives VPos 2, two halves of -60 add up to the same, and a
  // single -60 leaves VPos at 0.
  QApplication::setWheelScrollLines(3);
  const TWheelCase cases[] = {
      {"a notch scrolls by the wheel step", {-120}, 2, 2, false},
      {"half notches add up", {-60, -60}, 2, 2, false},
      {"half a notch waits", {-60}, 2, 0, false},
      {"up at the top stays", {120}, 2, 0, false},
      {"no wheel step: the parent's", {-120}, 0, 0, true},
  };
  for (const TWheelCase& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TUnicodeStyle style;
    TWheelParent parent;
    // The parent owns the widget as its Qt child and deletes it at the end of each iteration.
    auto* widget = new TQtPagoraWidget(&parent);
    widget->Core().SetStyle(&style);
    widget->Core().WheelStep = c.WheelStep;
    widget->setGeometry(0, 0, 200, 100);
    parent.resize(200, 100);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    test::LoadText(widget->Core(), NumberedLines(100));
    ASSERT_EQ(widget->Core().VPos(), 0);

    QWidget* viewport = widget->viewport();
    const QPointF at(50, 50);
    for (int delta : c.Deltas) {
      QWheelEvent wheel(at, viewport->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                        false);
      QSpontaneKeyEvent::setSpontaneous(&wheel);  // so that an ignored one travels up
      // Calling notify delivers the event through QApplication's propagation, so a wheel event the
      // viewport ignores is passed on to the parent.
      QApplication::instance()->notify(viewport, &wheel);
    }
    EXPECT_EQ(widget->Core().VPos(), c.Units);
    // The parent must receive the event only in the case whose WheelStep is 0.
    EXPECT_EQ(parent.Received > 0, c.ToParent);
  }
}

}  // namespace
}  // namespace pagora
