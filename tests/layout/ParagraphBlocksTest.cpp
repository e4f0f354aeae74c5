// The paragraph blocks' tree against a plain vector of blocks: every query after inserting,
// removing and replacing blocks at the start, in the middle and at the end.
#include <gtest/gtest.h>

#include <random>

#include "layout/ParagraphBlocks.h"
#include "model/ValueRanges.h"

namespace pagora {
namespace {

// A block whose first FirstDraw entry names it, so that the tree's order can be checked.
TPGParaBlock MakeBlock(int id, std::mt19937& rng) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  TPGParaBlock k;
  k.ItemCount = 1 + pick(3);
  k.Draw.resize(static_cast<std::size_t>(pick(4)));  // placeholder blocks have none
  k.FirstDraw = {id};
  k.HasMarker = pick(3) == 0;
  k.Content = pick(4) == 0 ? 0 : 10 + pick(30);
  k.SpaceAfter = pick(5);
  k.SpacingBelow = pick(3);
  k.FullWidth = pick(6) == 0;
  k.MinWidth = pick(1000);
  return k;
}

// The same questions answered by walking a vector.
class NaiveBlocks {
public:
  std::vector<TPGParaBlock> Blocks;

  void Replace(int first, int count, const std::vector<TPGParaBlock>& blocks) {
    Blocks.erase(Blocks.begin() + first, Blocks.begin() + first + count);
    Blocks.insert(Blocks.begin() + first, blocks.begin(), blocks.end());
  }
  [[nodiscard]] int Count() const { return static_cast<int>(Blocks.size()); }
  [[nodiscard]] int HeightOf(int b) const {
    const TPGParaBlock& k = Blocks[static_cast<std::size_t>(b)];
    const bool nextFull = b + 1 < Count() && Blocks[static_cast<std::size_t>(b + 1)].FullWidth;
    return ClampExtent(std::int64_t{k.Content} + k.SpaceAfter + (nextFull ? 0 : k.SpacingBelow));
  }
  // Running sums before each block, and the totals at the end.
  struct Before {
    int Items, Draws, Top;
  };
  [[nodiscard]] std::vector<Before> Prefix() const {
    std::vector<Before> p{{0, 0, 0}};
    for (int b = 0; b < Count(); ++b) {
      const Before& l = p.back();
      p.push_back({l.Items + Blocks[static_cast<std::size_t>(b)].ItemCount,
                   l.Draws + static_cast<int>(Blocks[static_cast<std::size_t>(b)].Draw.size()), l.Top + HeightOf(b)});
    }
    return p;
  }
};

void ExpectSame(const TPGParaBlocks& tree, const NaiveBlocks& naive) {
  const auto p = naive.Prefix();
  const int n = naive.Count();
  ASSERT_EQ(tree.Count(), n);
  EXPECT_EQ(tree.Empty(), n == 0);
  EXPECT_EQ(tree.ItemCount(), p.back().Items);
  EXPECT_EQ(tree.DrawCount(), p.back().Draws);
  EXPECT_EQ(tree.Height(), p.back().Top);
  int maxMin = 0;
  for (const auto& k : naive.Blocks) maxMin = std::max(maxMin, k.MinWidth);
  EXPECT_EQ(tree.MaxMinWidth(), maxMin);
  int nextMarker = -1;
  for (int b = n - 1; b >= -1; --b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(tree.NextMarkerBlock(b + 1), nextMarker);
    if (b < 0) break;
    if (naive.Blocks[static_cast<std::size_t>(b)].HasMarker) nextMarker = b;
    ASSERT_EQ(tree.Block(b).FirstDraw, naive.Blocks[static_cast<std::size_t>(b)].FirstDraw);
    EXPECT_EQ(tree.FirstItemOf(b), p[static_cast<std::size_t>(b)].Items);
    EXPECT_EQ(tree.FirstDrawOf(b), p[static_cast<std::size_t>(b)].Draws);
    EXPECT_EQ(tree.TopOf(b), p[static_cast<std::size_t>(b)].Top);
    EXPECT_EQ(tree.BlockHeight(b), naive.HeightOf(b));
  }
  std::vector<int> visited;
  tree.ForEachBlock([&](const TPGParaBlock& k, int height) {
    EXPECT_EQ(height, naive.HeightOf(static_cast<int>(visited.size())));
    visited.push_back(k.FirstDraw.front());
  });
  EXPECT_EQ(visited.size(), naive.Blocks.size());
  int b = 0;
  for (int item = 0; item < p.back().Items; ++item) {
    while (item >= p[static_cast<std::size_t>(b) + 1].Items) ++b;
    int first = -1;
    ASSERT_EQ(tree.BlockOfItem(item, &first), b) << "item " << item;
    EXPECT_EQ(first, p[static_cast<std::size_t>(b)].Items);
  }
  b = 0;
  for (int d = 0; d < p.back().Draws; ++d) {
    while (d >= p[static_cast<std::size_t>(b) + 1].Draws) ++b;
    int first = -1;
    ASSERT_EQ(tree.BlockOfDraw(d, &first), b) << "drawing item " << d;
    EXPECT_EQ(first, p[static_cast<std::size_t>(b)].Draws);
  }
  // The last block starting at or above y, for the tops, just above them and past the end.
  auto lastAtOrAbove = [&](int y) {
    int last = 0;
    for (int k = 0; k < n; ++k)
      if (p[static_cast<std::size_t>(k)].Top <= y) last = k;
    return last;
  };
  if (n == 0) {
    EXPECT_EQ(tree.BlockAtY(0), -1);
    return;
  }
  for (int k = 0; k < n; k += std::max(1, n / 50))
    for (int y : {p[static_cast<std::size_t>(k)].Top, p[static_cast<std::size_t>(k)].Top - 1})
      if (y >= 0) {
        EXPECT_EQ(tree.BlockAtY(y), lastAtOrAbove(y)) << "y " << y;
      }
  EXPECT_EQ(tree.BlockAtY(p.back().Top + 100), n - 1);
}

struct Edit {
  const char* name;
  int first, count, added;  // first < 0: from the end, -1 being just after the last block
};

class ParagraphBlocksTest : public testing::TestWithParam<Edit> {};

TEST_P(ParagraphBlocksTest, AnswersAsAVectorWouldAfterAnEdit) {
  const Edit& e = GetParam();
  std::mt19937 rng(7);
  int id = 0;
  auto blocks = [&](int n) {
    std::vector<TPGParaBlock> v;
    for (int i = 0; i < n; ++i) v.push_back(MakeBlock(id++, rng));
    return v;
  };
  // Enough blocks for three levels of nodes.
  TPGParaBlocks tree;
  NaiveBlocks naive;
  const auto start = blocks(1500);
  naive.Replace(0, 0, start);
  tree.Replace(0, 0, start);
  const int first = e.first < 0 ? naive.Count() + 1 + e.first : e.first;
  const auto added = blocks(e.added);
  naive.Replace(first, e.count, added);
  tree.Replace(first, e.count, added);
  ExpectSame(tree, naive);
  // The tree stays whole for the next edit: one block in, one out, at the same place.
  const auto more = blocks(1);
  naive.Replace(std::min(first, naive.Count()), 0, more);
  tree.Replace(std::min(first, tree.Count()), 0, more);
  naive.Replace(0, 1, {});
  tree.Replace(0, 1, {});
  ExpectSame(tree, naive);
}

INSTANTIATE_TEST_SUITE_P(Edits, ParagraphBlocksTest,
                         testing::Values(Edit{"InsertAtStart", 0, 0, 1}, Edit{"InsertInMiddle", 750, 0, 1},
                                         Edit{"InsertAtEnd", -1, 0, 1}, Edit{"InsertManyInMiddle", 700, 0, 900},
                                         Edit{"RemoveAtStart", 0, 1, 0}, Edit{"RemoveInMiddle", 750, 1, 0},
                                         Edit{"RemoveAtEnd", -2, 1, 0}, Edit{"RemoveMostOfTheMiddle", 20, 1460, 0},
                                         Edit{"RemoveAllButTheEnds", 1, 1498, 0}, Edit{"RemoveAll", 0, 1500, 0},
                                         Edit{"ReplaceInPlace", 600, 3, 3}, Edit{"JoinThreeIntoOne", 600, 3, 1},
                                         Edit{"SplitOneIntoThree", 600, 1, 3}, Edit{"ReplaceAtEnd", -3, 2, 5}),
                         [](const testing::TestParamInfo<Edit>& info) { return std::string(info.param.name); });

// Random runs of edits, large and small, that grow and shrink the tree through splits,
// merges and a root that rises and falls.
TEST(ParagraphBlocksRandomTest, AnswersAsAVectorWouldAfterManyEdits) {
  std::mt19937 rng(99);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  TPGParaBlocks tree;
  NaiveBlocks naive;
  int id = 0;
  for (int step = 0; step < 400; ++step) {
    SCOPED_TRACE(step);
    const int n = naive.Count();
    const int first = pick(n + 1);
    const bool big = pick(10) == 0;
    const int count = std::min(n - first, pick(big ? 400 : 3));
    // Grow while small, shrink while large.
    const int added = pick(big ? (n < 1200 ? 800 : 100) : 4);
    std::vector<TPGParaBlock> v;
    for (int i = 0; i < added; ++i) v.push_back(MakeBlock(id++, rng));
    naive.Replace(first, count, v);
    tree.Replace(first, count, v);
    ASSERT_EQ(tree.Count(), naive.Count());
    ASSERT_EQ(tree.Height(), naive.Prefix().back().Top);
    if (step % 20 == 0) ExpectSame(tree, naive);
    if (HasFatalFailure()) return;
  }
  ExpectSame(tree, naive);
}

TEST(ParagraphBlocksRandomTest, ItemCountsChangeInPlace) {
  std::mt19937 rng(3);
  TPGParaBlocks tree;
  NaiveBlocks naive;
  std::vector<TPGParaBlock> v;
  for (int i = 0; i < 800; ++i) v.push_back(MakeBlock(i, rng));
  naive.Replace(0, 0, v);
  tree.Replace(0, 0, v);
  for (int b : {0, 400, 799}) {
    tree.AdjustItemCount(b, 5);
    naive.Blocks[static_cast<std::size_t>(b)].ItemCount += 5;
  }
  ExpectSame(tree, naive);
}

}  // namespace
}  // namespace pagora
