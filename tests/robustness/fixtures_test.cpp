// The inputs fuzzing found, kept in tests/fixtures/ under the fault they showed: each plays
// cleanly on every card.
#include <string>
#include <vector>

#include "tests/robustness/robustness_support.h"

namespace {

using namespace robustness;

TEST(FuzzFixtures, EachPlaysCleanlyOnEveryCard) {
  for (const std::string& fixture : FilesIn(std::string(ANIPAK_SOURCE_DIR) + "/tests/fixtures")) {
    SCOPED_TRACE(fixture);
    ExpectSelfViewingCleanEnds(flicwriter::ReadFile(fixture));
  }
}

}  // namespace
