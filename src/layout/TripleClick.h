// Tells a third click from a new one: the window system reports single and double clicks
// only, so a control counts the press after a double click itself.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"

namespace pagora {

class TTripleClickDetector {
public:
  // A double click happened here, at this time (milliseconds).
  void DoubleClicked(TPoint at, std::uint64_t timeMs) noexcept;
  // Whether a press here and now is the third click: no later than intervalMs after the
  // double click and at most distance pixels (x and y summed) from it. Every press ends the
  // chance of the one double click, and so does Reset.
  [[nodiscard]] bool IsThirdClick(TPoint at, std::uint64_t timeMs, int intervalMs, int distance) noexcept;
  void Reset() noexcept { armed_ = false; }

private:
  bool armed_ = false;
  TPoint at_;
  std::uint64_t timeMs_ = 0;
};

}  // namespace pagora
