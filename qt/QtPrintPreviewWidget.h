// The print preview control's widget: a scroll area that is the host of a preview core
// (TPGPrintPreview) and turns Qt's events into its input calls, with the page picture kept
// as an image. The behaviour is the core's; this only translates.
#pragma once

#include <QAbstractScrollArea>

#include <memory>

#include "platform/Host.h"
#include "qt/QtCanvas.h"
#include "qt/QtPageImageCache.h"

namespace pagora {

class TPGPrintPreview;

class TQtPrintPreviewWidget : public QAbstractScrollArea, public IHost {
  Q_OBJECT

public:
  // The core stays the caller's and must outlive the widget, which is its host until it goes.
  explicit TQtPrintPreviewWidget(TPGPrintPreview& preview, QWidget* parent = nullptr);
  ~TQtPrintPreviewWidget() override;
  TQtPrintPreviewWidget(const TQtPrintPreviewWidget&) = delete;
  TQtPrintPreviewWidget& operator=(const TQtPrintPreviewWidget&) = delete;

  [[nodiscard]] TPGPrintPreview& Preview() const noexcept { return preview_; }
  // The cursor number the core last asked for.
  [[nodiscard]] TCursorId CursorId() const noexcept { return cursorId_; }

  // ---- IHost
  [[nodiscard]] TSize ClientSize() const override;
  void Invalidate(const TRect& r) override;
  void InvalidateAll() override;
  void UpdateNow() override;
  void ScrollContents(int dx, int dy) override;
  void SetScrollBar(TScrollBarKind kind, const TScrollBarInfo& info) override;
  [[nodiscard]] ICanvas& MeasureCanvas() override;
  // The preview starts no timers and posts no work; a posted message is dropped.
  void StartTimer(int /*id*/, int /*milliseconds*/) override {}
  void StopTimer(int /*id*/) override {}
  void Post(std::unique_ptr<IPostedMessage> /*message*/) override {}
  void SetFocus() override;
  [[nodiscard]] bool HasFocus() const override;
  void FocusNextControl(bool backwards) override;
  void CaptureMouse() override {}  // a held button already sends the mouse here
  void ReleaseMouse() override {}
  [[nodiscard]] TPoint CursorPos() const override;
  [[nodiscard]] TShiftState KeyboardState() const override;
  [[nodiscard]] TPoint ClientToScreen(TPoint p) const override;
  void SetCursor(TCursorId cursor) override;
  [[nodiscard]] int WheelScrollLines() const override;
  void Beep() override;
  void ShowHint(const std::string& textUtf8) override;
  void CancelHint() override;
  bool PopupMenu(TPoint /*screen*/) override { return false; }

protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  // The core moves the contents itself (ScrollContents).
  void scrollContentsBy(int /*dx*/, int /*dy*/) override {}

private:
  void ScrollBarAction(TScrollBarKind kind, int sliderAction);
  // Tells the core about a new viewport size, later when the core itself changed it.
  void NotifyResized();

  TPGPrintPreview& preview_;
  TQtFontCache fonts_;
  QImage measureImage_{1, 1, QImage::Format_RGB32};
  std::unique_ptr<TQtCanvas> measureCanvas_;
  TQtPageImageCache pageImage_{&fonts_};
  TScrollBarInfo barInfo_[2];
  int settingBars_ = 0;  // the core is setting a scroll bar
  bool resizePending_ = false;
  int wheelRemainder_ = 0;  // eighths of a degree short of a notch
  TCursorId cursorId_ = kCursorDefault;
};

}  // namespace pagora
