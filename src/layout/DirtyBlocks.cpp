// Keeps the dirty block ranges sorted and disjoint, and moves them as blocks come and go.
#include "layout/DirtyBlocks.h"

#include <algorithm>

namespace pagora {

void TPGDirtyBlocks::Add(int first, int last) {
  if (last < first) return;
  // Ranges that overlap or touch [first, last] are merged into it.
  auto from =
      std::lower_bound(ranges_.begin(), ranges_.end(), first, [](const TRange& r, int f) { return r.Last + 1 < f; });
  auto to = from;
  while (to != ranges_.end() && to->First <= last + 1) {
    first = std::min(first, to->First);
    last = std::max(last, to->Last);
    ++to;
  }
  from = ranges_.erase(from, to);
  ranges_.insert(from, TRange{first, last});
}

void TPGDirtyBlocks::Replaced(int first, int count, int newCount) {
  const int last = first + count - 1;
  const int delta = newCount - count;
  std::vector<TRange> old;
  old.swap(ranges_);
  for (TRange r : old) {
    if (r.First > last) {
      r = {r.First + delta, r.Last + delta};
    } else if (r.Last >= first) {
      // Overlaps the replaced blocks: it covers the new ones, and what followed as before.
      r = {std::min(r.First, first), r.Last > last ? r.Last + delta : first + newCount - 1};
    }
    Add(r.First, r.Last);  // in order; shifted neighbours that now touch are merged
  }
}

}  // namespace pagora
