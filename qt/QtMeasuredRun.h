// The prefix widths of a run from the advances of its shaped clusters: a prefix ending
// inside a cluster (of the shaping or of the core's grapheme rules) measures to its start.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace pagora {

class TQtMeasuredRun {
public:
  // advances as TQtShapedText::Advances gives them, one per code unit of text; boundaries
  // the text's grapheme cluster boundaries (ClusterBoundaries).
  TQtMeasuredRun() = default;
  TQtMeasuredRun(const std::vector<int>& advances, const std::vector<bool>& boundaries);

  // widths[i] is the extent of the first i + 1 characters.
  void PrefixWidths(std::span<int> widths) const;
  [[nodiscard]] int Width() const noexcept { return prefix_.empty() ? 0 : prefix_.back(); }
  // The extent of the first n characters.
  [[nodiscard]] int PrefixWidth(std::size_t n) const noexcept { return n == 0 ? 0 : prefix_[n - 1]; }
  // How many characters from the start fit into maxWidth, ending between clusters.
  [[nodiscard]] int FitCount(int maxWidth) const noexcept;

private:
  std::vector<int> prefix_;
  std::vector<bool> ends_;  // ends_[i]: a cluster ends with character i
};

}  // namespace pagora
