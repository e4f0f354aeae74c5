// The paragraph blocks' B+ tree: leaves hold blocks, inner nodes hold children, and every
// node keeps the sums of what lies under it. Nodes split when they overflow and merge with
// (or borrow from) a sibling when they run low, so the depth stays logarithmic.
#include "layout/ParagraphBlocks.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "model/ValueRanges.h"

namespace pagora {

namespace {
// A node splits once it holds more than this many entries or children.
constexpr std::size_t kMaxFanout = 32;
// A child that drops below this many after an erase is merged with a neighbour or topped up from
// one (8 with a fanout of 32).
constexpr std::size_t kMinFanout = kMaxFanout / 4;
// Bulk builds fill nodes to about 24 of 32, so later inserts rarely split at once.
constexpr std::size_t kBuildFanout = kMaxFanout * 3 / 4;  // room to grow before a split
}  // namespace

// Parts runs parallel to Entries in a leaf and to Kids in an inner node: Parts[i] must always
// equal the sums of element i. Sum must equal those parts combined, which every edit keeps up.
struct TPGParaBlocks::Node {
  bool IsLeaf = true;
  Sums Sum;                                 // of the whole node
  std::vector<Sums> Parts;                  // of each entry or child, kept inline for the scans
  std::vector<Entry> Entries;               // a leaf's blocks
  std::vector<std::unique_ptr<Node>> Kids;  // an inner node's children

  [[nodiscard]] std::size_t Size() const { return Parts.size(); }

  // Every field is summed except MinWidth, which takes the maximum, since a span is as wide as its
  // widest block.
  static void Add(Sums& s, const Sums& more) {
    s.Blocks += more.Blocks;
    s.Items += more.Items;
    s.Draws += more.Draws;
    s.Markers += more.Markers;
    s.Links += more.Links;
    s.Height += more.Height;
    s.MinWidth = std::max(s.MinWidth, more.MinWidth);
  }
  // Gives one block's own contribution: it counts as one block and adds its items, draw entries,
  // at most one marker, its links and its stored height.
  static Sums Of(const Entry& e) {
    return {1,
            e.Block.ItemCount,
            static_cast<int>(e.Block.Draw.size()),
            e.Block.HasMarker ? 1 : 0,
            e.Block.LinkCount,
            e.Block.MinWidth,
            e.Height};
  }
  // Rebuilds Sum from scratch. Needed after elements are moved in bulk, where SetPart's
  // single-part delta does not apply.
  void Update() {
    Sum = {};
    for (const Sums& p : Parts) Add(Sum, p);
  }
  // Part i changed: the totals follow without a pass over the others (but for the widest
  // minimum width when it was that part's and shrank).
  void SetPart(std::size_t i, const Sums& s) {
    // Example: part widths [5, 9] with Sum.MinWidth 9; part 1 becomes 4. 4 < 9 and old 9 equals
    // the total, so the rescan gives 5.
    const Sums old = Parts[i];
    Parts[i] = s;
    Sum.Blocks += s.Blocks - old.Blocks;
    Sum.Items += s.Items - old.Items;
    Sum.Draws += s.Draws - old.Draws;
    Sum.Markers += s.Markers - old.Markers;
    Sum.Links += s.Links - old.Links;
    Sum.Height += s.Height - old.Height;
    if (s.MinWidth >= Sum.MinWidth) {
      Sum.MinWidth = s.MinWidth;
    } else if (old.MinWidth == Sum.MinWidth) {
      Sum.MinWidth = 0;
      for (const Sums& p : Parts) Sum.MinWidth = std::max(Sum.MinWidth, p.MinWidth);
    }
  }

  // Runs op on the element vectors (and their sums) of two nodes of the same level.
  template <class Op>
  static void Both(Node& a, Node& b, Op op) {
    // Parts always moves together with the matching element vector, so the two stay index-aligned.
    op(a.Parts, b.Parts);
    if (a.IsLeaf) op(a.Entries, b.Entries);
    else op(a.Kids, b.Kids);
  }

  // The child holding block b (b becomes relative to it); atEnd lets b be one past the
  // child's last block, for insertions.
  std::size_t KidOf(int& b, bool atEnd) const {
    // Parts [3, 4] with b = 3: without atEnd, 3 >= 3 moves to child 1 with b = 0. With atEnd, 3 >
    // 3 fails, so b stays 3 in child 0 and lands after its last block. The last child is never
    // skipped, so b past the end ends there.
    std::size_t i = 0;
    while (i + 1 < Parts.size() && (atEnd ? b > Parts[i].Blocks : b >= Parts[i].Blocks)) b -= Parts[i++].Blocks;
    return i;
  }

  // Applies f to block b and then fixes the part sums on the way back up, so an edit never needs a
  // full Update.
  template <class F>
  void Modify(int b, F& f) {
    const auto at = static_cast<std::size_t>(b);
    if (IsLeaf) {
      f(Entries[at]);
      SetPart(at, Of(Entries[at]));
    } else {
      const std::size_t i = KidOf(b, false);
      Kids[i]->Modify(b, f);
      SetPart(i, Kids[i]->Sum);
    }
  }

  // Inserts an entry before block b; returns the new right half when the node split.
  std::unique_ptr<Node> Insert(int b, Entry e) {
    // In a leaf, b is the insert position (0..Size()). It is only relative to this leaf after the
    // inner nodes above have made it so.
    if (IsLeaf) {
      Parts.insert(Parts.begin() + b, Of(e));
      Entries.insert(Entries.begin() + b, std::move(e));
    } else {
      // After the child's insert, its part is refreshed. A split child's right half goes in just
      // after it, and this can push this node past the fanout in turn.
      const std::size_t i = KidOf(b, true);
      auto right = Kids[i]->Insert(b, std::move(e));
      Parts[i] = Kids[i]->Sum;
      if (right) {
        const auto after = static_cast<std::ptrdiff_t>(i) + 1;
        Parts.insert(Parts.begin() + after, right->Sum);
        Kids.insert(Kids.begin() + after, std::move(right));
      }
    }
    std::unique_ptr<Node> right;
    // 33 elements split as keep = 16 here and 17 in the new right node. The caller must link the
    // returned node in, as Replace does for the root.
    if (Size() > kMaxFanout) {
      right = std::make_unique<Node>();
      right->IsLeaf = IsLeaf;
      const auto keep = static_cast<std::ptrdiff_t>(Size() / 2);
      Both(*this, *right, [keep](auto& from, auto& to) {
        to.assign(std::make_move_iterator(from.begin() + keep), std::make_move_iterator(from.end()));
        from.erase(from.begin() + keep, from.end());
      });
      right->Update();
    }
    Update();
    return right;
  }

  // Erasing can leave a child short; only children are rebalanced here. A short or single-child
  // root is left for Replace to collapse.
  void Erase(int b) {
    if (IsLeaf) {
      Parts.erase(Parts.begin() + b);
      Entries.erase(Entries.begin() + b);
    } else {
      const std::size_t i = KidOf(b, false);
      Kids[i]->Erase(b);
      Parts[i] = Kids[i]->Sum;
      // A lone child has no sibling to merge with, so it is left as it is.
      if (Kids[i]->Size() < kMinFanout && Kids.size() > 1) Rebalance(i);
    }
    Update();
  }

  // Child i ran low: it merges with a neighbour, or the two share their elements evenly.
  void Rebalance(std::size_t i) {
    // The pair is child i with its left neighbour, or with its right one when i is the first
    // child.
    const std::size_t l = i > 0 ? i - 1 : i;
    Node& left = *Kids[l];
    Node& right = *Kids[l + 1];
    // Merge case, e.g. 7 + 20 = 27 fits in one node. The right node is dropped from this node's
    // vectors, and its moved-from husk is destroyed along with it.
    if (left.Size() + right.Size() <= kMaxFanout) {
      Both(left, right, [](auto& a, auto& b) {
        a.insert(a.end(), std::make_move_iterator(b.begin()), std::make_move_iterator(b.end()));
      });
      left.Update();
      Parts[l] = left.Sum;
      Parts.erase(Parts.begin() + static_cast<std::ptrdiff_t>(l) + 1);
      Kids.erase(Kids.begin() + static_cast<std::ptrdiff_t>(l) + 1);
      return;
    }
    // Share case, e.g. 7 + 30 = 37 gives keep = 18. Left takes 11 from the front of right, leaving
    // right with 19; both stay at or above kMinFanout.
    const std::size_t keep = (left.Size() + right.Size()) / 2;
    Both(left, right, [keep](auto& a, auto& b) {
      if (a.size() > keep) {
        b.insert(b.begin(), std::make_move_iterator(a.begin() + static_cast<std::ptrdiff_t>(keep)),
                 std::make_move_iterator(a.end()));
        a.erase(a.begin() + static_cast<std::ptrdiff_t>(keep), a.end());
      } else {
        const auto take = static_cast<std::ptrdiff_t>(keep - a.size());
        a.insert(a.end(), std::make_move_iterator(b.begin()), std::make_move_iterator(b.begin() + take));
        b.erase(b.begin(), b.begin() + take);
      }
    });
    left.Update();
    right.Update();
    Parts[l] = left.Sum;
    Parts[l + 1] = right.Sum;
  }
};

namespace {
// A block's stored height is its content plus the space after it. It also includes its spacing
// below unless the next block is full-width. The sum is widened to 64 bits before clamping so it
// cannot overflow an int.
int HeightOf(const TPGParaBlock& k, bool nextFullWidth) {
  return ClampExtent(std::int64_t{k.Content} + k.SpaceAfter + (nextFullWidth ? 0 : k.SpacingBelow));
}
}  // namespace

TPGParaBlocks::TPGParaBlocks() : root_(std::make_unique<Node>()) {}
TPGParaBlocks::~TPGParaBlocks() = default;

// All totals come straight from the root's Sum, so each of these is constant time.
int TPGParaBlocks::Count() const noexcept { return root_->Sum.Blocks; }
int TPGParaBlocks::ItemCount() const { return root_->Sum.Items; }
int TPGParaBlocks::DrawCount() const { return root_->Sum.Draws; }
int TPGParaBlocks::Height() const { return ClampCoord(root_->Sum.Height); }
int TPGParaBlocks::MaxMinWidth() const { return root_->Sum.MinWidth; }

// An empty leaf root holds no parts, so every total reads zero.
void TPGParaBlocks::Clear() { root_ = std::make_unique<Node>(); }

// Walks from the root and, at each level, skips parts while goesPast holds, adding each skipped
// part into f.Before. At the leaf, f.Before is the total of everything ahead of the found block.
// The last element at each level is never skipped, so a target at or beyond the total lands on the
// last block.
template <class GoesPast>
TPGParaBlocks::Found TPGParaBlocks::Descend(GoesPast goesPast) const {
  Found f;
  const Node* n = root_.get();
  for (;;) {
    std::size_t i = 0;
    for (; i + 1 < n->Parts.size() && goesPast(f.Before, n->Parts[i]); ++i) Node::Add(f.Before, n->Parts[i]);
    if (n->IsLeaf) {
      f.Leaf = const_cast<Node*>(n);
      f.Index = static_cast<int>(i);
      return f;
    }
    n = n->Kids[i].get();
  }
}

TPGParaBlocks::Found TPGParaBlocks::At(int b) const {
  // Skips a part while block b lies at or after its end, e.g. Parts blocks [3, 4] and b = 5 skip
  // the first and stop in the second.
  return Descend([b](const Sums& before, const Sums& s) { return b >= before.Blocks + s.Blocks; });
}

const TPGParaBlock& TPGParaBlocks::Block(int b) const {
  const Found f = At(b);
  return f.Leaf->Entries[static_cast<std::size_t>(f.Index)].Block;
}

int TPGParaBlocks::BlockHeight(int b) const {
  const Found f = At(b);
  return f.Leaf->Entries[static_cast<std::size_t>(f.Index)].Height;
}

// Out-of-range indices are ignored, so callers may pass first - 1 or Count() freely. The height
// depends on the next block, so it must be current before this is called.
void TPGParaBlocks::RefreshHeight(int b) {
  if (b < 0 || b >= Count()) return;
  const bool nextFullWidth = b + 1 < Count() && Block(b + 1).FullWidth;
  auto set = [nextFullWidth](Entry& e) { e.Height = HeightOf(e.Block, nextFullWidth); };
  root_->Modify(b, set);
}

void TPGParaBlocks::Build(std::vector<TPGParaBlock> blocks) {
  // Splits n elements into groups of about kBuildFanout, as even as can be.
  auto groups = [](std::size_t n, auto make) {
    // count is at least 1, so an empty input still yields one empty leaf. With n = 50 there are 3
    // groups: [0,16), [16,33), [33,50).
    const std::size_t count = std::max<std::size_t>(1, (n + kBuildFanout - 1) / kBuildFanout);
    for (std::size_t g = 0; g < count; ++g) make(g * n / count, (g + 1) * n / count);
  };
  std::vector<std::unique_ptr<Node>> level;
  groups(blocks.size(), [&](std::size_t from, std::size_t to) {
    auto leaf = std::make_unique<Node>();
    leaf->Entries.reserve(to - from);
    for (std::size_t i = from; i < to; ++i) {
      // The next block is read before it is moved, since only the current index i has been moved
      // from.
      const int height = HeightOf(blocks[i], i + 1 < blocks.size() && blocks[i + 1].FullWidth);
      leaf->Entries.push_back({std::move(blocks[i]), height});
      leaf->Parts.push_back(Node::Of(leaf->Entries.back()));
    }
    leaf->Update();
    level.push_back(std::move(leaf));
  });
  // Each pass groups the current level under new parents until one node remains, which becomes the
  // root.
  while (level.size() > 1) {
    std::vector<std::unique_ptr<Node>> parents;
    groups(level.size(), [&](std::size_t from, std::size_t to) {
      auto inner = std::make_unique<Node>();
      inner->IsLeaf = false;
      for (std::size_t i = from; i < to; ++i) {
        inner->Parts.push_back(level[i]->Sum);
        inner->Kids.push_back(std::move(level[i]));
      }
      inner->Update();
      parents.push_back(std::move(inner));
    });
    level = std::move(parents);
  }
  root_ = std::move(level.front());
}

void TPGParaBlocks::Replace(int first, int count, std::vector<TPGParaBlock> blocks) {
  // Replacing everything rebuilds the tree in bulk instead of doing edits one by one.
  if (first == 0 && count == Count()) {
    Build(std::move(blocks));
    return;
  }
  const int added = static_cast<int>(blocks.size());
  const int same = std::min(count, added);
  // Heights of the new blocks, before the tree changes; the block before them is refreshed
  // after, as its height depends on whether the first of them is full-width.
  std::vector<int> heights(blocks.size());
  // The last new block's height depends on the block that will follow it, which is the first block
  // after the replaced range.
  const bool afterFullWidth = first + count < Count() && Block(first + count).FullWidth;
  for (int i = 0; i < added; ++i) {
    const auto at = static_cast<std::size_t>(i);
    heights[at] = HeightOf(blocks[at], i + 1 < added ? blocks[at + 1].FullWidth : afterFullWidth);
  }
  // Existing slots are overwritten in place first, so only the difference in length needs erases
  // or inserts.
  for (int i = 0; i < same; ++i) {
    const auto at = static_cast<std::size_t>(i);
    auto put = [&](Entry& e) { e = {std::move(blocks[at]), heights[at]}; };
    root_->Modify(first + i, put);
  }
  // Each erase shifts the next doomed block down to first + same, so the same index is erased
  // count - same times.
  for (int i = same; i < count; ++i) root_->Erase(first + same);
  for (int i = same; i < added; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // A root split grows the tree by one level, with the old root and its right half as the only
    // two children.
    if (auto right = root_->Insert(first + i, {std::move(blocks[at]), heights[at]})) {
      auto top = std::make_unique<Node>();
      top->IsLeaf = false;
      top->Parts = {root_->Sum, right->Sum};
      top->Kids.push_back(std::move(root_));
      top->Kids.push_back(std::move(right));
      top->Update();
      root_ = std::move(top);
    }
  }
  while (!root_->IsLeaf && root_->Kids.size() == 1) root_ = std::move(root_->Kids.front());
  RefreshHeight(first - 1);
}

// Only the item count changes here; block heights are left as they are.
void TPGParaBlocks::AdjustItemCount(int b, int delta) {
  auto adjust = [delta](Entry& e) { e.Block.ItemCount += delta; };
  root_->Modify(b, adjust);
}

// Finds the block holding item n. It returns that block's index, and the number of items before it
// through firstItem when that pointer is given.
int TPGParaBlocks::BlockOfItem(int n, int* firstItem) const {
  const Found f = Descend([n](const Sums& before, const Sums& s) { return n >= before.Items + s.Items; });
  if (firstItem) *firstItem = f.Before.Items;
  return f.Before.Blocks;
}

int TPGParaBlocks::BlockOfDraw(int d, int* firstDraw) const {
  const Found f = Descend([d](const Sums& before, const Sums& s) { return d >= before.Draws + s.Draws; });
  if (firstDraw) *firstDraw = f.Before.Draws;
  return f.Before.Blocks;
}

// An empty tree returns -1. A y at or below the total height falls through to the last block.
int TPGParaBlocks::BlockAtY(int y) const {
  if (Empty()) return -1;
  const Found f = Descend([y](const Sums& before, const Sums& s) { return y >= before.Height + s.Height; });
  return f.Before.Blocks;
}

void TPGParaBlocks::ForEachBlock(const std::function<void(const TPGParaBlock&, int height)>& visit) const {
  // The lambda takes itself as a parameter so it can recurse; children are visited in order, so
  // blocks come in document order.
  auto walk = [&visit](const Node& n, auto& self) -> void {
    if (n.IsLeaf)
      for (const Entry& e : n.Entries) visit(e.Block, e.Height);
    else
      for (const auto& k : n.Kids) self(*k, self);
  };
  walk(*root_, walk);
}

int TPGParaBlocks::NextMarkerBlock(int b) const {
  if (b >= Count()) return -1;
  // before counts the markers ahead of block b. The block holding marker number before is the
  // first marker block at or after b.
  const int before = b <= 0 ? 0 : At(b).Before.Markers;
  if (before >= root_->Sum.Markers) return -1;
  const Found f = Descend([before](const Sums& sum, const Sums& s) { return before >= sum.Markers + s.Markers; });
  return f.Before.Blocks;
}

int TPGParaBlocks::NextLinkBlock(int b) const {
  if (b >= Count()) return -1;
  const int before = FirstLinkOf(b);
  if (before >= root_->Sum.Links) return -1;
  return PlaceOfLink(before).Index;
}

// Indices past the end get the total link count, and indices at or before 0 get zero, so At is
// only called in range.
int TPGParaBlocks::FirstLinkOf(int b) const { return b <= 0 ? 0 : b >= Count() ? LinkCount() : At(b).Before.Links; }

// Turns a descent result into a block pointer plus the block, item, draw, top and link offsets
// that precede it.
TPGParaBlocks::TPlace TPGParaBlocks::PlaceOf(const Found& f) {
  return {&f.Leaf->Entries[static_cast<std::size_t>(f.Index)].Block,
          f.Before.Blocks,
          f.Before.Items,
          f.Before.Draws,
          ClampCoord(f.Before.Height),
          f.Before.Links};
}

TPGParaBlocks::TPlace TPGParaBlocks::PlaceOfDraw(int d) const {
  return PlaceOf(Descend([d](const Sums& before, const Sums& s) { return d >= before.Draws + s.Draws; }));
}

TPGParaBlocks::TPlace TPGParaBlocks::PlaceOfItem(int n) const {
  return PlaceOf(Descend([n](const Sums& before, const Sums& s) { return n >= before.Items + s.Items; }));
}

TPGParaBlocks::TPlace TPGParaBlocks::PlaceOfLink(int k) const {
  return PlaceOf(Descend([k](const Sums& before, const Sums& s) { return k >= before.Links + s.Links; }));
}

int TPGParaBlocks::LinkCount() const { return root_->Sum.Links; }

int TPGParaBlocks::FirstItemOf(int b) const { return b >= Count() ? ItemCount() : At(b).Before.Items; }
int TPGParaBlocks::FirstDrawOf(int b) const { return b >= Count() ? DrawCount() : At(b).Before.Draws; }
// A block's top is the sum of the heights of all blocks before it; past the end it is the total
// height.
int TPGParaBlocks::TopOf(int b) const { return b >= Count() ? Height() : ClampCoord(At(b).Before.Height); }

}  // namespace pagora
