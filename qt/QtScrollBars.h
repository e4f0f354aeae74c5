// Scroll bars between the core's terms (a range that includes the page, actions) and
// QScrollBar's (a range of positions, slider actions).
#pragma once

#include <optional>

#include "layout/PGScroll.h"

class QScrollBar;
class QAbstractScrollArea;

namespace pagora {

// Range, page and position; the caller guards against the signals this sends.
void ApplyScrollBarInfo(QScrollBar& bar, const TScrollBarInfo& info, bool tracking);

// The core's action for a QAbstractSlider::SliderAction: a slider move while the slider is
// held is tracking, any other (a release with tracking off, the wheel) a final position.
[[nodiscard]] std::optional<TScrollAction> ScrollActionOf(int sliderAction, bool sliderDown);

// Counts the core's calls that change scroll bars, so that what Qt does in answer (relayouts,
// slider actions) does not go back into the core in the middle of them.
class TScrollBarGuard {
public:
  explicit TScrollBarGuard(int& depth) : depth_(depth) { ++depth_; }
  ~TScrollBarGuard() { --depth_; }
  TScrollBarGuard(const TScrollBarGuard&) = delete;
  TScrollBarGuard& operator=(const TScrollBarGuard&) = delete;

private:
  int& depth_;
};

// A document reads in its own paragraphs' directions, not the interface's: the viewport and
// the horizontal bar stay left to right, while the area itself follows the interface, which
// puts the vertical bar on the left in a right-to-left one.
void KeepContentsLeftToRight(QAbstractScrollArea& area);

// 0 for the horizontal bar, 1 for the vertical one.
[[nodiscard]] inline int ScrollBarIndex(TScrollBarKind kind) { return kind == TScrollBarKind::Vertical ? 1 : 0; }
[[nodiscard]] QScrollBar& ScrollBarOf(const QAbstractScrollArea& area, TScrollBarKind kind);

}  // namespace pagora
