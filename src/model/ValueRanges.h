// The ranges that stored lengths, percentages and font sizes are clamped to where layout
// and painting compute with them. Files and callers may hold any int; stored values stay
// as they are (a document saves what it read), only the arithmetic sees them clamped.
//
//   lengths in pixels: indents, paragraph spacing, line spacing in pixels, border widths
//     and offsets, item spacing, shown picture sizes, pixel vertical shifts, break widths,
//     list level indents, margins and text widths of a layout      [-2^24, 2^24]
//   sizes (what cannot be negative: box widths and heights)        [0, 2^24]
//   percentages: vertical shifts, line spacing                     [-10000, 10000]
//   character scale (percent)                                      [0, 1000]
//   character spacing (pixels)                                     [-4096, 4096]
//   font sizes (points)                                            [-4096, 4096]
//   font pixel sizes and widths handed to a canvas                 [0, 32767]
//   resolutions (pixels per inch)                                  [1, 16384]
//   coordinates layout produces: positions, widths, heights,
//     the document's size                                          [-2^29, 2^29]
//
// A coordinate plus another coordinate and a few lengths thus stays inside int; sums
// of more go through CoordSum, which adds in 64 bits and saturates at the coordinate range.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/IntMath.h"

namespace pagora {

inline constexpr int kMaxLength = 1 << 24;
inline constexpr int kMaxPercent = 10000;
inline constexpr int kMaxCharScale = 1000;
inline constexpr int kMaxCharSpacing = 4096;
inline constexpr int kMaxFontSize = 4096;
inline constexpr int kMaxFontPixels = 32767;
inline constexpr int kMaxPpi = 16384;
inline constexpr int kMaxCoord = 1 << 29;

[[nodiscard]] constexpr int ClampLength(int v) noexcept { return std::clamp(v, -kMaxLength, kMaxLength); }
[[nodiscard]] constexpr int ClampSize(int v) noexcept { return std::clamp(v, 0, kMaxLength); }
[[nodiscard]] constexpr int ClampPercent(int v) noexcept { return std::clamp(v, -kMaxPercent, kMaxPercent); }
[[nodiscard]] constexpr int ClampCharScale(int v) noexcept { return std::clamp(v, 0, kMaxCharScale); }
[[nodiscard]] constexpr int ClampCharSpacing(int v) noexcept {
  return std::clamp(v, -kMaxCharSpacing, kMaxCharSpacing);
}
[[nodiscard]] constexpr int ClampFontSize(int v) noexcept { return std::clamp(v, -kMaxFontSize, kMaxFontSize); }
[[nodiscard]] constexpr int ClampFontPixels(std::int64_t v) noexcept {
  return static_cast<int>(std::clamp<std::int64_t>(v, 0, kMaxFontPixels));
}
[[nodiscard]] constexpr int ClampPpi(int v) noexcept { return std::clamp(v, 1, kMaxPpi); }
[[nodiscard]] constexpr int ClampCoord(std::int64_t v) noexcept {
  return static_cast<int>(std::clamp<std::int64_t>(v, -kMaxCoord, kMaxCoord));
}
// A width or height that layout produces: never negative.
[[nodiscard]] constexpr int ClampExtent(std::int64_t v) noexcept {
  return static_cast<int>(std::clamp<std::int64_t>(v, 0, kMaxCoord));
}

// The sum of any ints, saturated at the coordinate range.
template <class... T>
[[nodiscard]] constexpr int CoordSum(T... values) noexcept {
  return ClampCoord((std::int64_t{0} + ... + static_cast<std::int64_t>(values)));
}

// The pixel size of a font of size points at a resolution, as a canvas takes it.
[[nodiscard]] inline int FontPixelSize(int size, int resolution) noexcept {
  return ClampFontPixels(SaturatingMulDiv(ClampFontSize(size), ClampPpi(resolution), 72));
}

}  // namespace pagora
