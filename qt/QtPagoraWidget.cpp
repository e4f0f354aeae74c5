// The control widget: the host calls, the caret it draws, and Qt's events turned into the
// core's input calls.
#include "qt/QtPagoraWidget.h"

#include <QApplication>
#include <QBasicTimer>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleHints>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <map>
#include <string>

#include "layout/Pagora.h"
#include "model/PGStyle.h"
#include "platform/PagoraError.h"
#include "qt/QtCanvas.h"
#include "qt/QtClipboard.h"
#include "qt/QtCoreGuard.h"
#include "qt/QtCursors.h"
#include "qt/QtInput.h"
#include "qt/QtInputMethod.h"
#include "qt/QtScrollBars.h"

namespace pagora {

namespace {

constexpr int kScreenDotsPerMeter = 3780;  // 96 pixels per inch
constexpr int kWheelNotch = 120;           // eighths of a degree

// A message the core posted to itself, on its way through the event queue.
class TPostedEvent : public QEvent {
public:
  explicit TPostedEvent(std::unique_ptr<IPostedMessage> message) : QEvent(Kind()), Message(std::move(message)) {}
  static QEvent::Type Kind() {
    static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
    return kind;
  }
  std::unique_ptr<IPostedMessage> Message;
};

std::u16string Utf16Of(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString QStringOf(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// What an input method reads again when the caret moves or the text around it changes.
constexpr Qt::InputMethodQueries kCaretQueries = Qt::ImQueryInput | Qt::ImFont;

// Text a key types that a control taking text should have rather than a shortcut: the keys
// held let it type (the core's rule: AltGr does, Ctrl or Alt alone does not), and no
// control characters.
bool TypesText(const QKeyEvent& k) {
  if (!KeyTypesText(ShiftStateOf(k.modifiers()))) return false;
  const QString text = k.text();
  return !text.isEmpty() &&
         std::none_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

}  // namespace

// What the widget keeps beside its core; here so that the header needs neither the model
// nor the canvas.
struct TQtPagoraWidget::TState {
  TQtFontCache fonts;
  QImage measureImage{1, 1, QImage::Format_RGB32};
  std::unique_ptr<TQtCanvas> measureCanvas;
  TQtClipboard clipboard;
  std::map<int, QBasicTimer> timers;  // by the core's timer ids
  QPointer<QMenu> menu;
  TScrollBarInfo barInfo[2];
  int wheelRemainder = 0;  // eighths of a degree short of a notch
  int canvasPpi = 0;       // the core's zoomed resolution; 0: the screen's
  int settingBars = 0;     // the core is setting a scroll bar
  bool resizePending = false;
  QSize notifiedSize{-1, -1};
  Qt::MouseButtons buttonsDown = Qt::NoButton;
  bool grabbed = false;  // grabbed outside a press, to be let go
  TCursorId cursorId = kCursorDefault;
  // The caret: the core shows and hides it; the blink phase is ours.
  bool caretExists = false;
  bool caretVisible = false;
  bool caretBlinkOn = true;
  QRect caret;  // in the viewport
  QBasicTimer caretTimer;
  QRect inputMethodCursor;              // in the viewport
  bool composing = false;               // the core shows a preedit
  QElapsedTimer clock;                  // started with the widget: the core's tick count
  std::unique_ptr<TCustomPagora> core;  // last: it goes first, after DetachHost
};

TQtPagoraWidget::TQtPagoraWidget(QWidget* parent) : TQtPagoraWidget(std::make_unique<TPagora>(), parent) {}

TQtPagoraWidget::TQtPagoraWidget(std::unique_ptr<TCustomPagora> core, QWidget* parent)
    : QAbstractScrollArea(parent), d_(std::make_unique<TState>()) {
  if (!core) throw EPagoraError("A control widget needs a core");
  d_->core = std::move(core);
  d_->clock.start();
  d_->measureImage.setDotsPerMeterX(kScreenDotsPerMeter);
  d_->measureImage.setDotsPerMeterY(kScreenDotsPerMeter);
  d_->measureCanvas = std::make_unique<TQtCanvas>(d_->measureImage, &d_->fonts);
  viewport()->setMouseTracking(true);
  KeepContentsLeftToRight(*this);
  setFocusPolicy(Qt::StrongFocus);
  SetBorderStyle(d_->core->BorderStyle);
  connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { ScrollBarAction(TScrollBarKind::Horizontal, action); });
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { ScrollBarAction(TScrollBarKind::Vertical, action); });
  d_->core->SetClipboard(&d_->clipboard);
  d_->core->AttachHost(this);
}

TQtPagoraWidget::~TQtPagoraWidget() {
  for (auto& entry : d_->timers) entry.second.stop();
  d_->caretTimer.stop();
  d_->core->DetachHost();
  d_->core->SetClipboard(nullptr);
}

TCustomPagora& TQtPagoraWidget::Core() noexcept { return *d_->core; }

const TCustomPagora& TQtPagoraWidget::Core() const noexcept { return *d_->core; }

ICanvas& TQtPagoraWidget::MeasureCanvas() { return *d_->measureCanvas; }

void TQtPagoraWidget::SetCanvasResolution(int ppi) {
  d_->canvasPpi = ppi;
  d_->measureCanvas->SetResolution(ppi);
}

void TQtPagoraWidget::SetBorderStyle(TBorderStyle style) {
  d_->core->BorderStyle = style;
  if (style == bsNone) {
    setFrameStyle(QFrame::NoFrame);
  } else {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  }
}

void TQtPagoraWidget::setContextMenu(QMenu* menu) { d_->menu = menu; }

// ---------------------------------------------------------------- the host

TSize TQtPagoraWidget::ClientSize() const { return {viewport()->width(), viewport()->height()}; }

void TQtPagoraWidget::Invalidate(const TRect& r) {
  if (!r.IsEmpty()) viewport()->update(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

void TQtPagoraWidget::InvalidateAll() { viewport()->update(); }

void TQtPagoraWidget::UpdateNow() {
  if (isVisible()) viewport()->repaint();
}

void TQtPagoraWidget::ScrollContents(int dx, int dy) {
  // The rectangle form moves pixels only; children would otherwise move too.
  viewport()->scroll(dx, dy, viewport()->rect());
  // The caret travels with the contents under it (its pixels just did), as the input
  // method's cursor does, until the core places them again.
  d_->caret.translate(dx, dy);
  d_->inputMethodCursor.translate(dx, dy);
  UpdateInputMethod();
}

void TQtPagoraWidget::SetScrollBar(TScrollBarKind kind, const TScrollBarInfo& info) {
  TScrollBarGuard guard(d_->settingBars);
  d_->barInfo[ScrollBarIndex(kind)] = info;
  const Qt::ScrollBarPolicy policy = info.Visible ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  if (kind == TScrollBarKind::Vertical) {
    if (verticalScrollBarPolicy() != policy) setVerticalScrollBarPolicy(policy);
  } else if (horizontalScrollBarPolicy() != policy) {
    setHorizontalScrollBarPolicy(policy);
  }
  ApplyScrollBarInfo(ScrollBarOf(*this, kind), info, d_->core->Tracking);
}

void TQtPagoraWidget::ScrollBarAction(TScrollBarKind kind, int sliderAction) {
  if (d_->settingBars > 0) return;
  QScrollBar& bar = ScrollBarOf(*this, kind);
  const std::optional<TScrollAction> action = ScrollActionOf(sliderAction, bar.isSliderDown());
  if (!action) return;
  d_->core->ScrollAction(kind, *action, bar.sliderPosition());
  // Qt moves the slider where it thinks it should go once this returns; it goes where the
  // core went instead.
  TScrollBarGuard guard(d_->settingBars);
  bar.setSliderPosition(d_->barInfo[ScrollBarIndex(kind)].Position);
}

void TQtPagoraWidget::StartTimer(int id, int milliseconds) { d_->timers[id].start(milliseconds, this); }

void TQtPagoraWidget::StopTimer(int id) {
  if (auto it = d_->timers.find(id); it != d_->timers.end()) it->second.stop();
}

void TQtPagoraWidget::Post(std::unique_ptr<IPostedMessage> message) {
  // The event queue owns the event, and drops it if this widget goes first.
  QCoreApplication::postEvent(this, new TPostedEvent(std::move(message)));
}

void TQtPagoraWidget::SetFocus() { setFocus(Qt::OtherFocusReason); }

bool TQtPagoraWidget::HasFocus() const { return hasFocus(); }

void TQtPagoraWidget::FocusNextControl(bool backwards) { focusNextPrevChild(!backwards); }

void TQtPagoraWidget::CaptureMouse() {
  // While a button is held Qt already sends the mouse here.
  if (d_->buttonsDown != Qt::NoButton || d_->grabbed) return;
  viewport()->grabMouse();
  d_->grabbed = true;
}

void TQtPagoraWidget::ReleaseMouse() {
  if (!d_->grabbed) return;
  viewport()->releaseMouse();
  d_->grabbed = false;
}

TPoint TQtPagoraWidget::CursorPos() const {
  const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
  return {p.x(), p.y()};
}

TShiftState TQtPagoraWidget::KeyboardState() const {
  return ShiftStateOf(QGuiApplication::keyboardModifiers(), QGuiApplication::mouseButtons());
}

TPoint TQtPagoraWidget::ClientToScreen(TPoint p) const {
  const QPoint s = viewport()->mapToGlobal(QPoint(p.X, p.Y));
  return {s.x(), s.y()};
}

void TQtPagoraWidget::SetCursor(TCursorId cursor) {
  if (cursor == d_->cursorId) return;
  d_->cursorId = cursor;
  viewport()->setCursor(CursorFor(cursor));
}

int TQtPagoraWidget::WheelScrollLines() const { return QApplication::wheelScrollLines(); }

int TQtPagoraWidget::DoubleClickInterval() const { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

int TQtPagoraWidget::DragDistance() const { return QGuiApplication::styleHints()->startDragDistance(); }

std::uint64_t TQtPagoraWidget::TickCount() const { return static_cast<std::uint64_t>(d_->clock.elapsed()); }

// ---------------------------------------------------------------- the caret and input methods

void TQtPagoraWidget::CreateCaret(int width, int height) {
  UpdateCaret(false);  // where the old one was
  d_->caretExists = true;
  d_->caretVisible = false;
  d_->caret.setSize(QSize(std::max(width, 1), std::max(height, 0)));
}

void TQtPagoraWidget::SetCaretPos(TPoint topLeft) {
  if (!d_->caretExists) return;
  UpdateCaret(false);
  d_->caret.moveTopLeft(QPoint(topLeft.X, topLeft.Y));
  UpdateCaret(true);
  UpdateInputMethod();
}

void TQtPagoraWidget::ShowCaret() {
  if (!d_->caretExists || d_->caretVisible) return;
  d_->caretVisible = true;
  UpdateCaret(true);
}

void TQtPagoraWidget::HideCaret() {
  if (!d_->caretVisible) return;
  UpdateCaret(false);
  d_->caretVisible = false;
  d_->caretTimer.stop();
}

void TQtPagoraWidget::DestroyCaret() {
  HideCaret();
  d_->caretExists = false;
}

QRect TQtPagoraWidget::DrawnCaret() const {
  return d_->caretExists && d_->caretVisible && d_->caretBlinkOn ? d_->caret : QRect();
}

void TQtPagoraWidget::UpdateCaret(bool restartBlink) {
  if (d_->caretExists && d_->caretVisible) viewport()->update(d_->caret);
  if (!restartBlink || !d_->caretVisible) return;
  // A caret that just moved shows at once, as in Qt's own editors; a flash time of 0 or
  // less means no blinking.
  d_->caretBlinkOn = true;
  const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
  if (flashTime > 0) d_->caretTimer.start(flashTime / 2, this);
  else d_->caretTimer.stop();
}

void TQtPagoraWidget::EnableInputMethod(bool on) {
  if (testAttribute(Qt::WA_InputMethodEnabled) == on) return;
  setAttribute(Qt::WA_InputMethodEnabled, on);
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

void TQtPagoraWidget::SetInputMethodCursor(const TRect& cursor) {
  d_->inputMethodCursor = QRect(cursor.Left, cursor.Top, cursor.Width(), cursor.Height());
  UpdateInputMethod();
}

void TQtPagoraWidget::UpdateInputMethod() {
  // Candidate windows follow the caret; the surrounding text and font follow too.
  if (hasFocus() && testAttribute(Qt::WA_InputMethodEnabled)) QGuiApplication::inputMethod()->update(kCaretQueries);
}

void TQtPagoraWidget::EndComposition(bool commit) {
  if (!d_->composing) return;
  // The input method may answer with a commit event of what it had composed.
  if (commit) QGuiApplication::inputMethod()->commit();
  if (!d_->composing) return;
  d_->composing = false;
  d_->core->SetComposition(u"", 0);
}

bool TQtPagoraWidget::Composing() const noexcept { return d_->composing; }

void TQtPagoraWidget::Beep() { QApplication::beep(); }

void TQtPagoraWidget::ShowHint(const std::string& textUtf8) {
  QToolTip::showText(QCursor::pos(), QString::fromStdString(textUtf8), viewport());
}

void TQtPagoraWidget::CancelHint() { QToolTip::hideText(); }

bool TQtPagoraWidget::PopupMenu(TPoint screen) {
  const QPoint at(screen.X, screen.Y);
  if (!d_->menu) {
    emit PopupMenuRequested(at);
    return false;
  }
  d_->menu->popup(at);
  return true;
}

// ---------------------------------------------------------------- Qt's events

bool TQtPagoraWidget::event(QEvent* e) {
  if (e->type() == TPostedEvent::Kind()) {
    auto& posted = static_cast<TPostedEvent&>(*e);
    if (posted.Message) GuardedCoreCall([&] { d_->core->Deliver(std::move(posted.Message)); });
    return true;
  }
  if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
    auto& k = static_cast<QKeyEvent&>(*e);
    const std::optional<TKeyStroke> key = KeyStrokeOf(k);
    const bool wanted = key && d_->core->WantsKey(key->Vk, key->Shift);
    // Keys the core wants are not application shortcuts, and Tab is not focus navigation.
    // Nor are keys that type, while the core takes text.
    const bool typed = testAttribute(Qt::WA_InputMethodEnabled) && TypesText(k);
    if (e->type() == QEvent::ShortcutOverride && (wanted || typed)) {
      e->accept();
      return true;
    }
    if (e->type() == QEvent::KeyPress && wanted && key->Vk == VK_TAB) {
      keyPressEvent(&k);
      // Taken even when it did nothing here: ignored, it would reach the window, which
      // moves the focus on.
      k.accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(e);
}

bool TQtPagoraWidget::viewportEvent(QEvent* e) {
  // Leaving the viewport (for a scroll bar too) is leaving the client area.
  if (e->type() == QEvent::Leave) d_->core->MouseLeave();
  return QAbstractScrollArea::viewportEvent(e);
}

void TQtPagoraWidget::paintEvent(QPaintEvent* e) {
  QPainter painter(viewport());
  TQtCanvas canvas(painter, &d_->fonts);
  canvas.SetResolution(d_->canvasPpi);
  const QRect r = e->rect();
  d_->core->Paint(canvas, Bounds(r.x(), r.y(), r.width(), r.height()));
  const QRect caret = DrawnCaret();
  if (caret.intersects(r)) painter.fillRect(caret, palette().color(QPalette::Text));
}

void TQtPagoraWidget::resizeEvent(QResizeEvent* /*e*/) { NotifyResized(); }

void TQtPagoraWidget::NotifyResized() {
  if (d_->settingBars > 0) {
    // A scroll bar the core showed or hid changed the viewport; the core formats for the
    // new size once it is done.
    if (!d_->resizePending) {
      d_->resizePending = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            d_->resizePending = false;
            NotifyResized();
          },
          Qt::QueuedConnection);
    }
    return;
  }
  const QSize size = viewport()->size();
  if (size == d_->notifiedSize) return;  // the frame's resize and the viewport's come both
  d_->notifiedSize = size;
  d_->core->Resized();
}

void TQtPagoraWidget::mousePressEvent(QMouseEvent* e) {
  // A click may move the caret: what is being composed goes in where it was.
  EndComposition(true);
  d_->buttonsDown = e->buttons();
  const std::optional<TMouseButton> button = MouseButtonOf(e->button());
  if (!button) return QAbstractScrollArea::mousePressEvent(e);
  const QPoint p = e->position().toPoint();
  GuardedCoreCall(
      [&] { d_->core->MousePress(*button, ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y(), e->timestamp()); });
}

void TQtPagoraWidget::mouseReleaseEvent(QMouseEvent* e) {
  d_->buttonsDown = e->buttons();
  const std::optional<TMouseButton> button = MouseButtonOf(e->button());
  if (!button) return QAbstractScrollArea::mouseReleaseEvent(e);
  const QPoint p = e->position().toPoint();
  GuardedCoreCall([&] { d_->core->MouseUp(*button, ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y()); });
}

void TQtPagoraWidget::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  GuardedCoreCall([&] { d_->core->MouseMove(ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y()); });
}

void TQtPagoraWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  d_->buttonsDown = e->buttons();
  const std::optional<TMouseButton> button = MouseButtonOf(e->button());
  if (!button) return QAbstractScrollArea::mouseDoubleClickEvent(e);
  const QPoint p = e->position().toPoint();
  GuardedCoreCall([&] {
    d_->core->MouseDoublePress(*button, ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y(), e->timestamp());
  });
}

void TQtPagoraWidget::wheelEvent(QWheelEvent* e) {
  const int delta = e->angleDelta().y();
  if (delta == 0) {
    e->ignore();
    return;
  }
  // High-resolution wheels send parts of a notch; they add up.
  d_->wheelRemainder += delta;
  const int notches = d_->wheelRemainder / kWheelNotch;
  d_->wheelRemainder -= notches * kWheelNotch;
  // Ctrl and the wheel zoom, a level a notch, as everywhere on the desktop.
  if (e->modifiers() & Qt::ControlModifier) {
    if (notches != 0) d_->core->ZoomBy(notches);
    e->accept();
    return;
  }
  if (d_->core->MouseWheel(notches)) {
    e->accept();
  } else {
    d_->wheelRemainder = 0;
    e->ignore();  // to the parent
  }
}

void TQtPagoraWidget::keyPressEvent(QKeyEvent* e) {
  const std::optional<TKeyStroke> key = KeyStrokeOf(*e);
  const TShiftState shift = key ? key->Shift : ShiftStateOf(e->modifiers());
  // Qt gives the key and the text it types in one event; the core takes them in turn and
  // decides whether the keys held let the text in.
  const bool used = GuardedCoreCall([&] { return d_->core->PressKey(key ? key->Vk : 0, shift, Utf16Of(e->text())); });
  if (used) e->accept();
  else e->ignore();
}

void TQtPagoraWidget::keyReleaseEvent(QKeyEvent* e) {
  // A held key repeats its press only, as the core expects; Qt pairs each with a release.
  if (e->isAutoRepeat()) return e->ignore();
  if (const std::optional<TKeyStroke> key = KeyStrokeOf(*e)) d_->core->KeyUp(key->Vk, key->Shift);
  e->accept();
}

void TQtPagoraWidget::inputMethodEvent(QInputMethodEvent* e) {
  GuardedCoreCall([&] { InputMethodEventGuarded(*e); });
}

void TQtPagoraWidget::InputMethodEventGuarded(QInputMethodEvent& event) {
  QInputMethodEvent* e = &event;
  // The committed text goes in as one step; the preedit is the core's to show, never part
  // of the document. One event may commit and begin the next composition.
  // An input method may first take back characters around the caret (a correction).
  if (e->replacementLength() > 0 || e->replacementStart() != 0)
    d_->core->ReplaceAroundCaret(e->replacementStart(), e->replacementLength(), Utf16Of(e->commitString()));
  else if (!e->commitString().isEmpty()) d_->core->CommitComposition(Utf16Of(e->commitString()));
  const TPreedit preedit = PreeditOf(*e);
  if (!preedit.Text.empty()) {
    d_->composing = true;
    d_->core->SetComposition(preedit.Text, preedit.Cursor);
  } else if (d_->composing) {
    d_->composing = false;
    d_->core->SetComposition(u"", 0);
  }
  e->accept();
}

QVariant TQtPagoraWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
  const bool enabled = testAttribute(Qt::WA_InputMethodEnabled);
  switch (query) {
    case Qt::ImEnabled: return enabled;
    case Qt::ImCursorRectangle: return d_->inputMethodCursor.translated(viewport()->pos());
    case Qt::ImAnchorRectangle: return d_->inputMethodCursor.translated(viewport()->pos());
    case Qt::ImHints: return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImFont: {
      const TFontInfo* font = d_->core->CompositionFont();
      if (!font) return QAbstractScrollArea::inputMethodQuery(query);
      const TPGStyle* sheet = d_->core->Style;
      const int resolution = sheet && sheet->TextStyles.FontResolution != 0 ? sheet->TextStyles.FontResolution
                                                                            : d_->measureCanvas->FontPixelsPerInch();
      return CompositionQFont(*font, resolution, d_->fonts, d_->measureImage);
    }
    case Qt::ImSurroundingText:
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: {
      if (!enabled) return QAbstractScrollArea::inputMethodQuery(query);
      int cursor = 0;
      const std::u16string text = d_->core->SurroundingText(cursor);
      if (query == Qt::ImSurroundingText) return QStringOf(text);
      // The core reports the caret only; the anchor is taken to be there too.
      return std::clamp(cursor, 0, static_cast<int>(text.size()));
    }
    default: return QAbstractScrollArea::inputMethodQuery(query);
  }
}

void TQtPagoraWidget::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  const bool backwards = e->reason() == Qt::BacktabFocusReason;
  d_->core->FocusIn(backwards, backwards || e->reason() == Qt::TabFocusReason);
}

void TQtPagoraWidget::focusOutEvent(QFocusEvent* e) {
  // The preedit is shown only at this control's caret.
  EndComposition(true);
  QAbstractScrollArea::focusOutEvent(e);
  d_->core->FocusOut();
}

void TQtPagoraWidget::contextMenuEvent(QContextMenuEvent* e) {
  // A right click opens the menu when it is released (the core asks); the menu key does now.
  if (e->reason() != QContextMenuEvent::Mouse) PopupMenu({e->globalPos().x(), e->globalPos().y()});
  e->accept();
}

void TQtPagoraWidget::timerEvent(QTimerEvent* e) {
  if (e->timerId() == d_->caretTimer.timerId()) {
    d_->caretBlinkOn = !d_->caretBlinkOn;
    UpdateCaret(false);
    return;
  }
  for (auto& [id, timer] : d_->timers)
    if (timer.timerId() == e->timerId()) {
      d_->core->TimerFired(id);
      return;
    }
  QAbstractScrollArea::timerEvent(e);
}

}  // namespace pagora
