// The widget that hosts a control's core (the viewer's, or a descendant's such as the
// editor's): a scroll area that is the core's host and turns Qt's events into the core's
// input calls. The behaviour is the core's; this only translates.
#pragma once

#include <QAbstractScrollArea>

#include <cstdint>
#include <memory>

#include "platform/Host.h"

class QMenu;

namespace pagora {

class TCustomPagora;
enum TBorderStyle : std::uint8_t;

class TQtPagoraWidget : public QAbstractScrollArea, public IHost {
  Q_OBJECT

public:
  // A widget with a viewer core of its own.
  explicit TQtPagoraWidget(QWidget* parent = nullptr);
  // A widget hosting the given core; it owns the core and is its host until it goes.
  explicit TQtPagoraWidget(std::unique_ptr<TCustomPagora> core, QWidget* parent = nullptr);
  ~TQtPagoraWidget() override;
  TQtPagoraWidget(const TQtPagoraWidget&) = delete;
  TQtPagoraWidget& operator=(const TQtPagoraWidget&) = delete;

  [[nodiscard]] TCustomPagora& Core() noexcept;
  [[nodiscard]] const TCustomPagora& Core() const noexcept;

  // Sets the core's border style and the frame that shows it.
  void SetBorderStyle(TBorderStyle style);
  // The menu a right click opens; without one, PopupMenuRequested is emitted instead.
  void setContextMenu(QMenu* menu);

  // ---- IHost
  [[nodiscard]] TSize ClientSize() const override;
  void Invalidate(const TRect& r) override;
  void InvalidateAll() override;
  void UpdateNow() override;
  void ScrollContents(int dx, int dy) override;
  void SetScrollBar(TScrollBarKind kind, const TScrollBarInfo& info) override;
  [[nodiscard]] ICanvas& MeasureCanvas() override;
  void SetCanvasResolution(int ppi) override;
  void StartTimer(int id, int milliseconds) override;
  void StopTimer(int id) override;
  void Post(std::unique_ptr<IPostedMessage> message) override;
  void SetFocus() override;
  [[nodiscard]] bool HasFocus() const override;
  void FocusNextControl(bool backwards) override;
  void CaptureMouse() override;
  void ReleaseMouse() override;
  [[nodiscard]] TPoint CursorPos() const override;
  [[nodiscard]] TShiftState KeyboardState() const override;
  [[nodiscard]] TPoint ClientToScreen(TPoint p) const override;
  void SetCursor(TCursorId cursor) override;
  [[nodiscard]] int WheelScrollLines() const override;
  [[nodiscard]] int DoubleClickInterval() const override;
  [[nodiscard]] int DragDistance() const override;
  [[nodiscard]] std::uint64_t TickCount() const override;
  void CreateCaret(int width, int height) override;
  void SetCaretPos(TPoint topLeft) override;
  void ShowCaret() override;
  void HideCaret() override;
  void DestroyCaret() override;
  void EnableInputMethod(bool on) override;
  void SetInputMethodCursor(const TRect& cursor) override;
  void Beep() override;
  void ShowHint(const std::string& textUtf8) override;
  void CancelHint() override;
  bool PopupMenu(TPoint screen) override;

  // Where the caret is, for the input method (in widget coordinates), and whether it takes text.
  [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  // The caret's rectangle in the viewport while it is drawn (blinking on); empty otherwise.
  [[nodiscard]] QRect DrawnCaret() const;
  // Whether an input method is composing text here (the core shows its preedit).
  [[nodiscard]] bool Composing() const noexcept;

signals:
  void PopupMenuRequested(QPoint screen);

protected:
  bool event(QEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  // The input method's work, inside the guard that keeps core faults out of Qt's loop.
  void InputMethodEventGuarded(QInputMethodEvent& event);
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void timerEvent(QTimerEvent* e) override;
  // The core moves the contents itself (ScrollContents).
  void scrollContentsBy(int /*dx*/, int /*dy*/) override {}

private:
  struct TState;
  void ScrollBarAction(TScrollBarKind kind, int sliderAction);
  // Tells the core about a new viewport size, later when the core itself changed it.
  void NotifyResized();
  // Repaints where the caret is; restarting the blink shows it at once.
  void UpdateCaret(bool restartBlink);
  // Tells the input method that the caret, the text around it or its font changed.
  void UpdateInputMethod();
  // Ends a composition in progress: the input method is asked to commit it first when
  // commit is set; what it keeps is dropped.
  void EndComposition(bool commit);

  std::unique_ptr<TState> d_;
};

}  // namespace pagora
