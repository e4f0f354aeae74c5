/*
 * Measures and draws a paragraph border made of one to three nested frames. GetTotalWidth adds up
 * line widths and gaps; for example a double border of width 2 with a gap of 3 takes 2*2+3 = 7.
 * Draw grows the rectangle by the border offsets, then draws the innermost frame first and widens
 * the rectangle outward before each next frame. When screen and device resolutions differ, every
 * length is scaled from screen to device pixels.
 */
#include "model/ParaBorder.h"

#include "model/ColorMode.h"
#include "model/ValueRanges.h"
#include "platform/Canvas.h"
#include "platform/IntMath.h"

namespace pagora {

// The thick styles count one line as 2*w (a double-width line) plus a normal line of w, hence 3*w
// and a single gap.
int TPGBorder::GetTotalWidth() const noexcept {
  const int w = ClampSize(Width), gap = ClampLength(InternalWidth);
  switch (Style) {
    case pgbSingle: return w;
    case pgbDouble: return 2 * w + gap;
    case pgbTriple: return 3 * w + 2 * gap;
    case pgbThickInside:
    case pgbThickOutside: return 3 * w + gap;
    case pgbNone: return 0;
  }
  return 0;
}

void TPGBorder::Draw(const TRect& rect, ICanvas& canvas, TPGColorMode colorMode, int screenPpi, int devicePpi) const {
  if (Style == pgbNone) return;
  const bool scale = screenPpi > 0 && devicePpi > 0 && screenPpi != devicePpi;
  // With screenPpi 96 and devicePpi 192, s(1) is 2; when either resolution is zero or they are
  // equal, lengths are used unscaled.
  auto s = [&](int v) { return ClampLength(scale ? SaturatingMulDiv(v, devicePpi, screenPpi) : v); };
  const int width = ClampSize(Width), internalWidth = ClampLength(InternalWidth);
  TRect r = rect;
  BorderOffsets.InflateRect(r, screenPpi, devicePpi);
  int lines = 1;
  if (Style == pgbDouble || Style == pgbThickInside || Style == pgbThickOutside) lines = 2;
  else if (Style == pgbTriple) lines = 3;
  const int unit = s(1);
  TPenSpec pen{ApplyColorMode(Color, colorMode), 1, TPenStyle::InsideFrame};
  for (int n = lines; n >= 1; --n) {
    const bool thick = (n == 1 && Style == pgbThickOutside) || (n == 2 && Style == pgbThickInside);
    pen.Width = s(thick ? 2 * width : width);
    canvas.SetPen(pen);
    if (VisibleBorders.Top) {
      canvas.MoveTo(r.Left, r.Top);
      canvas.LineTo(r.Right, r.Top);
    }
    if (VisibleBorders.Right) {
      canvas.MoveTo(r.Right, r.Top);
      canvas.LineTo(r.Right, r.Bottom);
    }
    if (VisibleBorders.Bottom) {
      canvas.MoveTo(r.Right, r.Bottom);
      canvas.LineTo(r.Left, r.Bottom);
    }
    if (VisibleBorders.Left) {
      canvas.MoveTo(r.Left, r.Bottom);
      canvas.LineTo(r.Left, r.Top);
    }
    const int step = unit + s(internalWidth);
    r = {CoordSum(r.Left, -step), CoordSum(r.Top, -step), CoordSum(r.Right, step), CoordSum(r.Bottom, step)};
    // For one-pixel borders the two-pixel thick line needs one more unit of room: on the right and
    // bottom before ThickOutside's outer pass, or on the left and top after ThickInside's inner
    // pass.
    if (Width == 1) {
      if (Style == pgbThickOutside) {
        r.Right += unit;
        r.Bottom += unit;
      } else if (Style == pgbThickInside) {
        r.Left -= unit;
        r.Top -= unit;
      }
    }
  }
  // Leaves the canvas with a one-pixel pen in the border colour instead of the last scaled width.
  pen.Width = 1;
  canvas.SetPen(pen);
}

}  // namespace pagora
