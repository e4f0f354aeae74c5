// The window the editor formats in when the tool has none: a fixed client size and a canvas
// to measure on. Painting, scrolling, timers, deferred events and feedback go nowhere.
#pragma once

#include <memory>
#include <string>

#include "platform/Host.h"

namespace pagora::cli {

class TWindowlessHost : public IHost {
public:
  TWindowlessHost(ICanvas& measureCanvas, TSize clientSize) : canvas_(measureCanvas), client_(clientSize) {}

  [[nodiscard]] TSize ClientSize() const override { return client_; }
  void Invalidate(const TRect&) override {}
  void InvalidateAll() override {}
  void UpdateNow() override {}
  void ScrollContents(int, int) override {}
  void SetScrollBar(TScrollBarKind, const TScrollBarInfo&) override {}
  [[nodiscard]] ICanvas& MeasureCanvas() override { return canvas_; }
  void StartTimer(int, int) override {}
  void StopTimer(int) override {}
  // Deferred events have no listener here: dropping them is delivering them to nobody.
  void Post(std::unique_ptr<IPostedMessage>) override {}
  void SetFocus() override {}
  [[nodiscard]] bool HasFocus() const override { return true; }
  void FocusNextControl(bool) override {}
  void CaptureMouse() override {}
  void ReleaseMouse() override {}
  // Outside the window, so that no hover follows an edit.
  [[nodiscard]] TPoint CursorPos() const override { return {-1, -1}; }
  [[nodiscard]] TShiftState KeyboardState() const override { return {}; }
  [[nodiscard]] TPoint ClientToScreen(TPoint p) const override { return p; }
  void SetCursor(TCursorId) override {}
  // A refused edit beeps in a window; here it is simply left undone.
  void Beep() override {}
  void ShowHint(const std::string&) override {}
  void CancelHint() override {}
  bool PopupMenu(TPoint) override { return false; }

private:
  ICanvas& canvas_;
  TSize client_;
};

}  // namespace pagora::cli
