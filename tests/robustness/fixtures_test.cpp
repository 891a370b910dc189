// The inputs fuzzing found, kept in tests/fixtures/ under the fault they showed: each plays
// cleanly on every card.
#include <string>
#include <vector>

#include "tests/robustness/robustness_support.h"

namespace {

using namespace robustness;

TEST(FuzzFixtures, EachPlaysCleanlyOnEveryCard) {
  const std::vector<std::string> fixtures = FilesIn(std::string(ANIPAK_SOURCE_DIR) + "/tests/fixtures");
  if (fixtures.empty()) GTEST_SKIP() << "no fuzz finding is kept in tests/fixtures";
  for (const std::string& fixture : fixtures) {
    SCOPED_TRACE(fixture);
    ExpectSelfViewingCleanEnds(flicwriter::ReadFile(fixture));
  }
}

}  // namespace
