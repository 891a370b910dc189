// The machine's growable array: values stay where they were put through growth, copies are
// independent, a move leaves the source empty.
#include "machine/plain_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace machine {
namespace {

TEST(PlainArray, GrowsKeepingEveryValue) {
  PlainArray<std::uint32_t> values;
  for (std::uint32_t i = 0; i < 1000; ++i) values.push_back(i * 7);
  ASSERT_EQ(values.size(), 1000u);
  for (std::uint32_t i = 0; i < 1000; ++i) EXPECT_EQ(values[i], i * 7) << i;
}

TEST(PlainArray, CopiesAreIndependentAndMovesEmptyTheSource) {
  PlainArray<int> original{1, 2, 3};
  PlainArray<int> copy = original;
  copy.push_back(4);
  copy[0] = 9;
  EXPECT_EQ(std::vector<int>(original.begin(), original.end()), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(std::vector<int>(copy.begin(), copy.end()), (std::vector<int>{9, 2, 3, 4}));

  PlainArray<int> moved = std::move(copy);
  EXPECT_TRUE(copy.empty());  // NOLINT: the moved-from state is part of the contract
  EXPECT_EQ(moved.size(), 4u);
  original = moved;
  EXPECT_EQ(std::vector<int>(original.begin(), original.end()), (std::vector<int>{9, 2, 3, 4}));
}

TEST(PlainArray, ResizeFillsWithZeroAndAssignWithTheValue) {
  PlainArray<int> values = std::vector<int>{5, 6};
  values.resize(5);
  EXPECT_EQ(std::vector<int>(values.begin(), values.end()), (std::vector<int>{5, 6, 0, 0, 0}));
  values.resize(1);
  values.resize(3);
  EXPECT_EQ(std::vector<int>(values.begin(), values.end()), (std::vector<int>{5, 0, 0}));
  values.assign(4, 8);
  EXPECT_EQ(std::vector<int>(values.begin(), values.end()), (std::vector<int>{8, 8, 8, 8}));
  values.clear();
  EXPECT_TRUE(values.empty());
}

}  // namespace
}  // namespace machine
