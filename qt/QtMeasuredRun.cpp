/*
 * Turns per-code-unit advances in 1/64 pixel into whole-pixel prefix widths that change only where
 * a cluster ends on an allowed boundary. PrefixWidths copies those widths out, and FitCount uses
 * them to find the longest such prefix within a width.
 */
#include "qt/QtMeasuredRun.h"

#include <algorithm>
#include <cstdint>

#include "qt/QtShapedText.h"

namespace pagora {

TQtMeasuredRun::TQtMeasuredRun(const std::vector<int>& advances, const std::vector<bool>& boundaries)
    : prefix_(advances.size()), ends_(advances.size()) {
  // Summed in 1/64 pixel and rounded per prefix, as the text engine places glyphs.
  std::int64_t x = 0;
  int last = 0;
  for (std::size_t p = 1; p <= advances.size(); ++p) {
    const int advance = advances[p - 1];
    if (advance != TQtShapedText::kInsideCluster) x += advance;
    ends_[p - 1] = advance != TQtShapedText::kInsideCluster && boundaries[p];
    // Each prefix ends on a boundary, so boundaries needs one entry more than advances. For
    // advances 640, 640 with a boundary only at 2, the prefixes are 0, then (1280+32)>>6 = 20.
    if (ends_[p - 1]) last = static_cast<int>(std::clamp<std::int64_t>((x + 32) >> 6, INT32_MIN, INT32_MAX));
    prefix_[p - 1] = last;
  }
}

void TQtMeasuredRun::PrefixWidths(std::span<int> widths) const {
  std::copy_n(prefix_.begin(), std::min(widths.size(), prefix_.size()), widths.begin());
}

int TQtMeasuredRun::FitCount(int maxWidth) const noexcept {
  // The scan stops at the first prefix wider than maxWidth and keeps the last boundary before it;
  // the result is 0 when none fits.
  int fit = 0;
  for (std::size_t i = 0; i < prefix_.size() && prefix_[i] <= maxWidth; ++i)
    if (ends_[i]) fit = static_cast<int>(i + 1);
  return fit;
}

}  // namespace pagora
