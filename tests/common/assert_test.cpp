// ANIPAK_ASSERT is checked in the test build: a broken invariant stops the program at once, and the
// host's face says where.
#include "common/assert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kAssertLine = __LINE__ + 3;

int Checked(int value) {
  ANIPAK_ASSERT(value > 0);
  return value;
}

TEST(AnipakAssertDeathTest, ABrokenInvariantStopsTheProgramNamingFileAndLine) {
  EXPECT_EQ(Checked(3), 3);
  // The file as the compiler names it (relative to the source tree), its dots matching themselves.
  std::string place;
  for (const char c : std::string(__FILE__) + ":" + std::to_string(kAssertLine) + ".") {
    if (c == '.') place += '\\';
    place += c;
  }
  EXPECT_DEATH(Checked(0), "^Broken invariant at " + place + "\n$");
}

TEST(AnipakAssert, TheReportedLineNamesFileAndLine) {
  EXPECT_EQ(BrokenInvariantLine("viewer/decode/frame_data.cpp", 39).View(),
            "Broken invariant at viewer/decode/frame_data.cpp:39.");
}

}  // namespace
