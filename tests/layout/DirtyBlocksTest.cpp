// The set of dirty block ranges: merging what touches, and moving with replaced blocks.
#include <gtest/gtest.h>

#include "layout/DirtyBlocks.h"

namespace pagora {
namespace {

using Ranges = std::vector<TPGDirtyBlocks::TRange>;

// Ranges are added in the listed order, each First..Last inclusive, and expected is the sorted,
// merged list that results.
struct AddCase {
  const char* name;
  Ranges added;
  Ranges expected;
};

class DirtyBlocksAddTest : public testing::TestWithParam<AddCase> {};

TEST_P(DirtyBlocksAddTest, KeepsRangesSortedAndMergesWhatTouches) {
  TPGDirtyBlocks dirty;
  // Adding in list order makes OutOfOrder check that a later, lower range lands in front.
  for (const auto& r : GetParam().added) dirty.Add(r.First, r.Last);
  EXPECT_EQ(dirty.Ranges(), GetParam().expected);
}

// Ranges one apart merge, as {2,3} and {4,5} give {2,5}, and a range whose First is after its
// Last, such as {5,4}, adds nothing.
INSTANTIATE_TEST_SUITE_P(Cases, DirtyBlocksAddTest,
                         testing::Values(AddCase{"DistantStayApart", {{2, 3}, {10, 12}}, {{2, 3}, {10, 12}}},
                                         AddCase{"OutOfOrder", {{10, 12}, {2, 3}}, {{2, 3}, {10, 12}}},
                                         AddCase{"AdjacentMerge", {{2, 3}, {4, 5}}, {{2, 5}}},
                                         AddCase{"OverlappingMerge", {{2, 6}, {4, 9}}, {{2, 9}}},
                                         AddCase{"OneBridgesTwo", {{1, 2}, {6, 7}, {3, 5}}, {{1, 7}}},
                                         AddCase{"OneSwallowsMany", {{1, 1}, {4, 4}, {8, 8}, {0, 20}}, {{0, 20}}},
                                         AddCase{"EmptyIgnored", {{5, 4}}, {}}),
                         [](const testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

struct ReplaceCase {
  const char* name;
  // Replaced removes count blocks from first and puts newCount blocks in their place.
  int first, count, newCount;
  Ranges expected;  // from {2, 3} and {10, 12}
};

class DirtyBlocksReplaceTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(DirtyBlocksReplaceTest, RangesMoveWithTheBlocks) {
  const ReplaceCase& c = GetParam();
  TPGDirtyBlocks dirty;
  dirty.Add(2, 3);
  dirty.Add(10, 12);
  dirty.Replaced(c.first, c.count, c.newCount);
  EXPECT_EQ(dirty.Ranges(), c.expected);
}

// SpanningBothJoinsThem turns blocks 3..10 into one block at 3: blocks 2 and 3 stay, 11 and 12
// move back by 7 to 4 and 5, and the touching ranges merge into {2,5}. RemovedBetween drops blocks
// 5 and 6, so 10..12 become 8..10.
INSTANTIATE_TEST_SUITE_P(Cases, DirtyBlocksReplaceTest,
                         testing::Values(ReplaceCase{"RemovedBetween", 5, 2, 0, {{2, 3}, {8, 10}}},
                                         ReplaceCase{"InsertedBetween", 5, 0, 3, {{2, 3}, {13, 15}}},
                                         ReplaceCase{"AfterBothUntouched", 20, 4, 1, {{2, 3}, {10, 12}}},
                                         ReplaceCase{"InsideOneShrinksIt", 10, 2, 1, {{2, 3}, {10, 11}}},
                                         ReplaceCase{"WholeRangeGoes", 10, 3, 0, {{2, 3}}},
                                         ReplaceCase{"WholeRangeBecomesOne", 9, 5, 1, {{2, 3}, {9, 9}}},
                                         ReplaceCase{"SpanningBothJoinsThem", 3, 8, 1, {{2, 5}}},
                                         ReplaceCase{"GapClosedMergesThem", 4, 6, 0, {{2, 6}}}),
                         [](const testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pagora
