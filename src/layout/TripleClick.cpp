#include "layout/TripleClick.h"

#include <cstdlib>

namespace pagora {

void TTripleClickDetector::DoubleClicked(TPoint at, std::uint64_t timeMs) noexcept {
  armed_ = true;
  at_ = at;
  timeMs_ = timeMs;
}

bool TTripleClickDetector::IsThirdClick(TPoint at, std::uint64_t timeMs, int intervalMs, int distance) noexcept {
  if (!armed_) return false;
  armed_ = false;
  // A clock that went back (another source of events) is not "soon after".
  if (timeMs < timeMs_ || timeMs - timeMs_ > static_cast<std::uint64_t>(intervalMs < 0 ? 0 : intervalMs)) return false;
  const long long dx = std::llabs(static_cast<long long>(at.X) - at_.X);
  const long long dy = std::llabs(static_cast<long long>(at.Y) - at_.Y);
  return dx + dy <= distance;
}

}  // namespace pagora
