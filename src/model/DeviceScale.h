// Screen and target resolutions for formatting on another device (the printer): stored
// sizes are in screen pixels and are scaled by device / screen pixels per inch.
#pragma once

#include "platform/IntMath.h"

namespace pagora {

struct TPGDeviceScale {
  int ScreenPpiX = 96;
  int ScreenPpiY = 96;
  int DevicePpiX = 96;
  int DevicePpiY = 96;
  int LeftMarginPx = 0;

  // Saturating rather than -1 when a scaled value leaves int.
  [[nodiscard]] int ScaleX(int v) const noexcept {
    return ScreenPpiX == DevicePpiX ? v : SaturatingMulDiv(v, DevicePpiX, ScreenPpiX);
  }
  [[nodiscard]] int ScaleY(int v) const noexcept {
    return ScreenPpiY == DevicePpiY ? v : SaturatingMulDiv(v, DevicePpiY, ScreenPpiY);
  }
};

}  // namespace pagora
