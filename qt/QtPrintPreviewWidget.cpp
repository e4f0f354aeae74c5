// The preview widget: the host calls, and Qt's events turned into the preview core's input.
#include "qt/QtPrintPreviewWidget.h"

#include <QApplication>
#include <QCursor>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <QWheelEvent>

#include <exception>

#include "printing/PrintPreview.h"
#include "qt/QtCoreGuard.h"
#include "qt/QtCursors.h"
#include "qt/QtInput.h"
#include "qt/QtPreviewCanvas.h"
#include "qt/QtScrollBars.h"

namespace pagora {

namespace {

constexpr int kScreenDotsPerMeter = 3780;  // 96 pixels per inch
constexpr int kWheelNotch = 120;           // eighths of a degree

}  // namespace

TQtPrintPreviewWidget::TQtPrintPreviewWidget(TPGPrintPreview& preview, QWidget* parent)
    : QAbstractScrollArea(parent), preview_(preview) {
  // The one-pixel image is only measured with; these settings give its canvas a resolution of 96
  // pixels per inch (3780 × 0.0254).
  measureImage_.setDotsPerMeterX(kScreenDotsPerMeter);
  measureImage_.setDotsPerMeterY(kScreenDotsPerMeter);
  // Shares fonts_ with the paint and page-image canvases.
  measureCanvas_ = std::make_unique<TQtCanvas>(measureImage_, &fonts_);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setFocusPolicy(Qt::StrongFocus);
  // The core paints every pixel of the viewport.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // A page reads left to right whatever the interface's direction.
  KeepContentsLeftToRight(*this);
  connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { ScrollBarAction(TScrollBarKind::Horizontal, action); });
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { ScrollBarAction(TScrollBarKind::Vertical, action); });
  // The full-page zoom leaves room for the scroll bar this style draws.
  preview_.ScrollBarExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  preview_.SetPageImageCache(&pageImage_);
  // Attached last, once the measuring canvas, the image cache and the bar extent are ready.
  preview_.AttachHost(this);
}

TQtPrintPreviewWidget::~TQtPrintPreviewWidget() {
  // Reverses the constructor: the core leaves the host before losing the cache.
  preview_.DetachHost();
  preview_.SetPageImageCache(nullptr);
}

// ---------------------------------------------------------------- the host

TSize TQtPrintPreviewWidget::ClientSize() const { return {viewport()->width(), viewport()->height()}; }

void TQtPrintPreviewWidget::Invalidate(const TRect& r) {
  // Empty rectangles are dropped; others become a QRect from left, top, width and height.
  if (!r.IsEmpty()) viewport()->update(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

void TQtPrintPreviewWidget::InvalidateAll() { viewport()->update(); }

void TQtPrintPreviewWidget::UpdateNow() {
  // An immediate repaint is only possible while the widget is shown; otherwise nothing is drawn.
  if (isVisible()) viewport()->repaint();
}

// Qt moves the existing pixels and schedules a repaint of the strip that is uncovered.
void TQtPrintPreviewWidget::ScrollContents(int dx, int dy) { viewport()->scroll(dx, dy, viewport()->rect()); }

void TQtPrintPreviewWidget::SetScrollBar(TScrollBarKind kind, const TScrollBarInfo& info) {
  // While the guard holds settingBars_ raised, slider actions and resizes caused by these changes
  // are recognised as the core's own.
  TScrollBarGuard guard(settingBars_);
  // Kept so ScrollBarAction can put the slider back where the core left it.
  barInfo_[ScrollBarIndex(kind)] = info;
  const Qt::ScrollBarPolicy policy = info.Visible ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  if (kind == TScrollBarKind::Vertical) {
    // A policy is only set when it changes, because showing or hiding a bar resizes the viewport.
    if (verticalScrollBarPolicy() != policy) setVerticalScrollBarPolicy(policy);
  } else if (horizontalScrollBarPolicy() != policy) {
    setHorizontalScrollBarPolicy(policy);
  }
  ApplyScrollBarInfo(ScrollBarOf(*this, kind), info, preview_.Tracking);
}

void TQtPrintPreviewWidget::ScrollBarAction(TScrollBarKind kind, int sliderAction) {
  // Ignores actions fired while the core itself is setting a bar.
  if (settingBars_ > 0) return;
  QScrollBar& bar = ScrollBarOf(*this, kind);
  // Whether the slider is held decides the kind of action; Qt actions with no core equivalent are
  // dropped.
  const std::optional<TScrollAction> action = ScrollActionOf(sliderAction, bar.isSliderDown());
  if (!action) return;
  GuardedCoreCall([&] { preview_.ScrollAction(kind, *action, bar.sliderPosition()); });
  // Qt moves the slider where it thinks it should go once this returns; it goes where the
  // core went instead.
  TScrollBarGuard guard(settingBars_);
  // barInfo_ holds the position the core last gave through SetScrollBar during the call above.
  bar.setSliderPosition(barInfo_[ScrollBarIndex(kind)].Position);
}

ICanvas& TQtPrintPreviewWidget::MeasureCanvas() { return *measureCanvas_; }

void TQtPrintPreviewWidget::SetFocus() { setFocus(Qt::MouseFocusReason); }

bool TQtPrintPreviewWidget::HasFocus() const { return hasFocus(); }

// Qt's argument means forward, the core's means backwards, hence the negation.
void TQtPrintPreviewWidget::FocusNextControl(bool backwards) { focusNextPrevChild(!backwards); }

TPoint TQtPrintPreviewWidget::CursorPos() const {
  const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
  return {p.x(), p.y()};
}

TShiftState TQtPrintPreviewWidget::KeyboardState() const {
  return ShiftStateOf(QGuiApplication::keyboardModifiers(), QGuiApplication::mouseButtons());
}

TPoint TQtPrintPreviewWidget::ClientToScreen(TPoint p) const {
  const QPoint s = viewport()->mapToGlobal(QPoint(p.X, p.Y));
  return {s.x(), s.y()};
}

void TQtPrintPreviewWidget::SetCursor(TCursorId cursor) {
  // Repeated requests for the same cursor leave the viewport alone.
  if (cursor == cursorId_) return;
  cursorId_ = cursor;
  viewport()->setCursor(CursorFor(cursor));
}

int TQtPrintPreviewWidget::WheelScrollLines() const { return QApplication::wheelScrollLines(); }

void TQtPrintPreviewWidget::Beep() { QApplication::beep(); }

void TQtPrintPreviewWidget::ShowHint(const std::string& textUtf8) {
  QToolTip::showText(QCursor::pos(), QString::fromStdString(textUtf8), viewport());
}

void TQtPrintPreviewWidget::CancelHint() { QToolTip::hideText(); }

// ---------------------------------------------------------------- Qt's events

void TQtPrintPreviewWidget::paintEvent(QPaintEvent* /*e*/) {
  QPainter painter(viewport());
  // A fresh preview canvas for each paint, so any font resolution set while painting ends with the
  // paint.
  TQtPreviewCanvas canvas(painter, &fonts_);
  GuardedCoreCall([&] { preview_.Paint(canvas); });
}

void TQtPrintPreviewWidget::resizeEvent(QResizeEvent* /*e*/) { NotifyResized(); }

void TQtPrintPreviewWidget::NotifyResized() {
  if (settingBars_ > 0) {
    // A scroll bar the core showed or hid changed the viewport; the core takes the new size
    // once it is done.
    if (!resizePending_) {
      // Many resizes during one bar change queue only one call.
      resizePending_ = true;
      // Queued so it runs after the current event, once the guard has dropped settingBars_. If it
      // is still raised then, the call queues itself again.
      QMetaObject::invokeMethod(
          this,
          [this] {
            resizePending_ = false;
            NotifyResized();
          },
          Qt::QueuedConnection);
    }
    return;
  }
  GuardedCoreCall([&] { preview_.Resized(); });
}

void TQtPrintPreviewWidget::mousePressEvent(QMouseEvent* e) {
  const std::optional<TMouseButton> button = MouseButtonOf(e->button());
  // Buttons the core has no name for are handled by the scroll area.
  if (!button) return QAbstractScrollArea::mousePressEvent(e);
  const QPoint p = e->position().toPoint();
  GuardedCoreCall([&] { preview_.MouseDown(*button, ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y()); });
}

void TQtPrintPreviewWidget::mouseReleaseEvent(QMouseEvent* e) {
  const std::optional<TMouseButton> button = MouseButtonOf(e->button());
  if (!button) return QAbstractScrollArea::mouseReleaseEvent(e);
  const QPoint p = e->position().toPoint();
  GuardedCoreCall([&] { preview_.MouseUp(*button, ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y()); });
}

void TQtPrintPreviewWidget::wheelEvent(QWheelEvent* e) {
  const int delta = e->angleDelta().y();
  // Only the vertical wheel delta is used; a purely horizontal turn goes to the parent.
  if (delta == 0) return e->ignore();
  // High-resolution wheels send parts of a notch; they add up.
  wheelRemainder_ += delta;
  // Example: deltas of 40, 40 and 50 leave 40, then 80, then 130, giving 0, 0 and 1 notch, with 10
  // carried. Negative sums truncate toward zero the same way.
  const int notches = wheelRemainder_ / kWheelNotch;
  wheelRemainder_ -= notches * kWheelNotch;
  bool used = false;
  GuardedCoreCall([&] { used = preview_.MouseWheel(notches, ShiftStateOf(e->modifiers())); });
  if (used) return e->accept();
  // A wheel turn the core did not use carries nothing into the next one.
  wheelRemainder_ = 0;
  e->ignore();  // to the parent
}

void TQtPrintPreviewWidget::keyPressEvent(QKeyEvent* e) {
  // Arrows and the like scroll; the form's page keys are its shortcuts and never get here.
  const std::optional<TKeyStroke> key = KeyStrokeOf(*e);
  bool used = false;
  // Only keys without modifiers are offered to the core's scrolling; the rest go to the scroll
  // area.
  if (key && key->Shift.Empty()) GuardedCoreCall([&] { used = preview_.KeyboardScroll(key->Vk); });
  if (used) e->accept();
  else QAbstractScrollArea::keyPressEvent(e);
}

}  // namespace pagora
