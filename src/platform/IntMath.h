// The exact integer helpers that layout and style arithmetic depend on.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

namespace pagora {

// a * b / c with a 64-bit intermediate, rounded half away from zero; -1 when c is 0
// (the platform's multiply-divide, which stored layouts were computed with).
[[nodiscard]] int MulDiv(int a, int b, int c) noexcept;

// a * b / c rounded as MulDiv, but a result beyond int saturates at INT_MIN or INT_MAX
// instead of reading as -1; 0 when c is 0.
[[nodiscard]] int SaturatingMulDiv(int a, int b, int c) noexcept;

// The nearest int to a 64-bit value.
[[nodiscard]] constexpr int SaturateToInt(std::int64_t v) noexcept {
  return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// Rounds to the nearest integer, halves to the even neighbour.
[[nodiscard]] std::int64_t Round(double value) noexcept;

}  // namespace pagora
