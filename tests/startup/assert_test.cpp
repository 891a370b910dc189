// ANIPAK_ASSERT is checked in the test build: a broken invariant stops the program at once.
#include "common/assert.h"

#include <gtest/gtest.h>

namespace {

int Checked(int value) {
  ANIPAK_ASSERT(value > 0);
  return value;
}

TEST(AnipakAssertDeathTest, ABrokenInvariantStopsTheProgram) {
  EXPECT_EQ(Checked(3), 3);
  EXPECT_DEATH(Checked(0), "");
}

}  // namespace
