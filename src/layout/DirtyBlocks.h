// The paragraph blocks waiting to be laid out again: a small sorted set of block ranges,
// merged when they touch, so that two distant edits reformat only what each touched.
#pragma once

#include <vector>

namespace pagora {

class TPGDirtyBlocks {
public:
  struct TRange {
    int First = 0, Last = 0;  // inclusive
    friend bool operator==(const TRange&, const TRange&) = default;
  };

  [[nodiscard]] bool Empty() const noexcept { return ranges_.empty(); }
  [[nodiscard]] const std::vector<TRange>& Ranges() const noexcept { return ranges_; }
  void Clear() noexcept { ranges_.clear(); }
  // Adds blocks first..last (nothing when last < first).
  void Add(int first, int last);
  // Blocks [first, first + count) became newCount blocks: later ranges move with them,
  // and a range that reached into the replaced blocks keeps covering what replaced them.
  void Replaced(int first, int count, int newCount);

private:
  std::vector<TRange> ranges_;
};

}  // namespace pagora
