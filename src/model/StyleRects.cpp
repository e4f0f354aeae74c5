/*
 * Grows a rectangle by per-side margins scaled to a device's resolution, and merges margins by
 * keeping the larger value on each side.
 */
#include "model/StyleRects.h"

#include <algorithm>

#include "model/ValueRanges.h"
#include "platform/IntMath.h"

namespace pagora {

// Scales only when both resolutions are positive and differ: a margin of 10 at 96→192 becomes 20,
// and the left and top move outward.
void TPGRect::InflateRect(TRect& r, int screenPpi, int devicePpi) const noexcept {
  const bool scale = screenPpi > 0 && devicePpi > 0 && screenPpi != devicePpi;
  auto s = [&](int v) { return ClampLength(scale ? SaturatingMulDiv(ClampLength(v), devicePpi, screenPpi) : v); };
  r.Left = CoordSum(r.Left, -s(Left));
  r.Top = CoordSum(r.Top, -s(Top));
  r.Right = CoordSum(r.Right, s(Right));
  r.Bottom = CoordSum(r.Bottom, s(Bottom));
}

void TPGRect::AssignToRectIfGreater(TPGRect& r) const noexcept {
  r.Left = std::max(r.Left, Left);
  r.Top = std::max(r.Top, Top);
  r.Right = std::max(r.Right, Right);
  r.Bottom = std::max(r.Bottom, Bottom);
}

}  // namespace pagora
