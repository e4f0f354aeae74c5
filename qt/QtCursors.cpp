#include "qt/QtCursors.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPolygon>

#include "printing/PrintPreview.h"

// The resources of a static library are registered by hand (outside any namespace).
static void InitCursorResources() { Q_INIT_RESOURCE(cursors); }

namespace pagora {

namespace {

// The arrow drawn mirrored, its tip at the top right.
QCursor FlipArrow() {
  static const QPixmap pixmap = [] {
    InitCursorResources();
    return QPixmap(QStringLiteral(":/pagora/cursors/flip-arrow.xpm"));
  }();
  return QCursor(pixmap, 11, 0);
}

// Small black arrows pointing into a table's row (right) or column (down), drawn here
// rather than shipped: they select the row or the column they point at.
QCursor SelectArrow(bool down) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::white);
  p.setBrush(Qt::black);
  QPolygon arrow;
  if (down)
    arrow << QPoint(4, 0) << QPoint(11, 0) << QPoint(11, 8) << QPoint(15, 8) << QPoint(7, 15) << QPoint(0, 8)
          << QPoint(4, 8);
  else
    arrow << QPoint(0, 4) << QPoint(8, 4) << QPoint(8, 0) << QPoint(15, 7) << QPoint(8, 15) << QPoint(8, 11)
          << QPoint(0, 11);
  p.drawPolygon(arrow);
  p.end();
  return down ? QCursor(pixmap, 7, 15) : QCursor(pixmap, 15, 7);
}

// A magnifying glass with a plus (zooming in) or a minus, its hot spot at the lens's centre:
// the print preview's click switches between two zooms.
QCursor ZoomCursor(bool in) {
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::black, 3));
  p.drawLine(11, 11, 17, 17);  // the handle
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawEllipse(QRect(0, 0, 13, 13));
  p.drawLine(3, 6, 10, 6);
  if (in) p.drawLine(6, 3, 6, 10);
  p.end();
  return QCursor(pixmap, 6, 6);
}

}  // namespace

QCursor CursorFor(TCursorId id) {
  switch (id) {
    case -1: return Qt::BlankCursor;
    case -3: return Qt::CrossCursor;
    case kCursorIBeam: return Qt::IBeamCursor;
    case -5:
    case -22: return Qt::SizeAllCursor;
    case -6: return Qt::SizeBDiagCursor;  // north-east to south-west
    case -7: return Qt::SizeVerCursor;
    case -8: return Qt::SizeFDiagCursor;  // north-west to south-east
    case -9: return Qt::SizeHorCursor;
    case -10: return Qt::UpArrowCursor;
    case -11:
    case -17: return Qt::WaitCursor;
    case -12:
    case -16: return Qt::DragCopyCursor;
    case -13:
    case -18: return Qt::ForbiddenCursor;
    case -14: return Qt::SplitHCursor;
    case -15: return Qt::SplitVCursor;
    case -19: return Qt::BusyCursor;
    case -20: return Qt::WhatsThisCursor;
    case -21:
    case kCursorJump: return Qt::PointingHandCursor;
    case kCursorLineSelect: return FlipArrow();
    case kCursorZoomIn: return ZoomCursor(true);
    case kCursorZoomOut: return ZoomCursor(false);
    case kCursorRowSelect: return SelectArrow(false);
    case kCursorColSelect: return SelectArrow(true);
    default: return Qt::ArrowCursor;  // 0 (the default) and -2 among them
  }
}

}  // namespace pagora
