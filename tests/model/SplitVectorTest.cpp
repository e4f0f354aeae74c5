// The gap buffer behind a document's items, checked against a std::vector doing the same
// edits: insertions and erasures at the start, middle and end, gap moves, growth, ownership.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/SplitVector.h"

namespace pagora {
namespace {

using TOwned = TSplitVector<std::unique_ptr<int>>;

std::vector<int> Values(const TOwned& v) {
  std::vector<int> out;
  for (const auto& p : v) out.push_back(*p);
  return out;
}

// Ten values 0..9, built by appending; the gap ends up after the last one.
TOwned TenValues(std::vector<int>& model) {
  TOwned v;
  for (int i = 0; i < 10; ++i) {
    v.push_back(std::make_unique<int>(i));
    model.push_back(i);
  }
  return v;
}

struct TEdit {
  bool insert;
  std::size_t at;
  std::size_t count;  // values inserted or erased
};

struct TEditCase {
  const char* name;
  std::vector<TEdit> edits;
};

class SplitVectorEditTest : public testing::TestWithParam<TEditCase> {};

TEST_P(SplitVectorEditTest, MatchesVectorAndKeepsGapAtLastEdit) {
  std::vector<int> model;
  TOwned v = TenValues(model);
  int next = 100;
  for (const TEdit& e : GetParam().edits) {
    if (e.insert) {
      for (std::size_t k = 0; k < e.count; ++k, ++next) {
        v.insert(e.at + k, std::make_unique<int>(next));
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(e.at + k), next);
      }
      EXPECT_EQ(v.GapPosition(), e.at + e.count);
    } else {
      v.erase(e.at, e.count);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(e.at),
                  model.begin() + static_cast<std::ptrdiff_t>(e.at + e.count));
      EXPECT_EQ(v.GapPosition(), e.at);
    }
    ASSERT_EQ(Values(v), model);
    ASSERT_EQ(v.size(), model.size());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Edits, SplitVectorEditTest,
    testing::Values(TEditCase{"InsertAtStart", {{true, 0, 1}}}, TEditCase{"InsertInMiddle", {{true, 5, 1}}},
                    TEditCase{"InsertAtEnd", {{true, 10, 1}}}, TEditCase{"EraseAtStart", {{false, 0, 1}}},
                    TEditCase{"EraseInMiddle", {{false, 4, 3}}}, TEditCase{"EraseAtEnd", {{false, 9, 1}}},
                    TEditCase{"EraseAll", {{false, 0, 10}}}, TEditCase{"EraseNothing", {{false, 3, 0}}},
                    // The gap moves left, then right past where it was.
                    TEditCase{"GapToStartThenEnd", {{true, 0, 1}, {true, 11, 1}}},
                    TEditCase{"GapToEndThenStart", {{false, 9, 1}, {false, 0, 1}}},
                    // A gap that has shrunk to nothing grows at the edit, wherever that is.
                    TEditCase{"GrowInMiddle", {{false, 0, 0}, {true, 3, 40}}},
                    TEditCase{"GrowAtStartAfterEnd", {{true, 10, 6}, {true, 0, 20}}},
                    // A split and join of a paragraph, repeated: what the editor does most.
                    TEditCase{"SplitAndJoin", {{true, 4, 1}, {false, 4, 1}, {true, 4, 1}, {false, 4, 1}}},
                    TEditCase{"EraseThenRefill", {{false, 2, 8}, {true, 2, 30}, {false, 0, 32}, {true, 0, 3}}}),
    [](const testing::TestParamInfo<TEditCase>& info) { return info.param.name; });

TEST(SplitVectorTest, EditsInAFullBufferKeepEveryValue) {
  // A buffer grown to exactly its values has no gap: an edit there must not move values
  // onto themselves (a moved-onto-itself string is left empty). Strings show it, pointers do not.
  for (const std::size_t at : {std::size_t{0}, std::size_t{7}, std::size_t{15}}) {
    SCOPED_TRACE(at);
    TSplitVector<std::string> v;
    std::vector<std::string> model;
    for (int i = 0; i < 16; ++i) {
      v.push_back("v" + std::to_string(i));
      model.push_back("v" + std::to_string(i));
    }
    v.erase(at, 1);
    model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
    v.insert(at, "new");
    model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), "new");
    ASSERT_EQ(std::vector<std::string>(v.begin(), v.end()), model);
  }
}

TEST(SplitVectorTest, RandomEditsMatchVector) {
  std::mt19937 random(20261213);
  std::vector<int> model;
  TOwned v;
  for (int step = 0; step < 3000; ++step) {
    const bool insert = model.size() < 5 || random() % 5 < 3;
    const std::size_t at = random() % (model.size() + (insert ? 1 : 0));
    if (insert) {
      v.insert(at, std::make_unique<int>(step));
      model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), step);
    } else {
      const std::size_t count = std::min<std::size_t>(1 + random() % 4, model.size() - at);
      v.erase(at, count);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(at),
                  model.begin() + static_cast<std::ptrdiff_t>(at + count));
    }
    ASSERT_EQ(v.size(), model.size()) << "step " << step;
    for (std::size_t i = 0; i < model.size(); ++i) ASSERT_EQ(*v[i], model[i]) << "step " << step << " at " << i;
  }
}

TEST(SplitVectorTest, ErasingReleasesTheValueAtOnce) {
  TSplitVector<std::shared_ptr<int>> v;
  auto kept = std::make_shared<int>(7);
  for (int i = 0; i < 5; ++i) v.push_back(i == 2 ? kept : std::make_shared<int>(i));
  v.insert(0, std::make_shared<int>(-1));  // the gap away from the end, so moves happen
  ASSERT_EQ(kept.use_count(), 2);
  v.erase(3, 1);
  EXPECT_EQ(kept.use_count(), 1);
}

TEST(SplitVectorTest, MovedFromIsEmptyAndUsable) {
  std::vector<int> model;
  TOwned source = TenValues(model);
  source.insert(3, std::make_unique<int>(42));  // a gap in the middle
  model.insert(model.begin() + 3, 42);
  TOwned taken = std::move(source);
  EXPECT_EQ(Values(taken), model);
  EXPECT_TRUE(source.empty());  // NOLINT(bugprone-use-after-move): the state after a move matters
  EXPECT_EQ(source.begin(), source.end());
  source.push_back(std::make_unique<int>(1));
  EXPECT_EQ(Values(source), std::vector<int>{1});

  TOwned assigned;
  assigned.push_back(std::make_unique<int>(5));
  assigned = std::move(taken);
  EXPECT_EQ(Values(assigned), model);
  EXPECT_TRUE(taken.empty());  // NOLINT(bugprone-use-after-move)
}

TEST(SplitVectorTest, IteratorsWalkTheSequenceAcrossTheGap) {
  std::vector<int> model;
  TOwned v = TenValues(model);
  v.erase(4, 2);  // a gap between 3 and 6
  model.erase(model.begin() + 4, model.begin() + 6);
  const TOwned& c = v;
  ASSERT_EQ(c.end() - c.begin(), static_cast<std::ptrdiff_t>(model.size()));
  auto it = v.begin() + 3;
  EXPECT_EQ(**it, 3);
  EXPECT_EQ(*it[1], 6);
  ++it;
  EXPECT_EQ(**it, 6);
  TOwned::const_iterator converted = it;
  EXPECT_EQ(converted - c.begin(), 4);
  **v.begin() = 50;  // writes go to the stored value
  EXPECT_EQ(*c[0], 50);
}

}  // namespace
}  // namespace pagora
