// Hostile FLICs on every card: each run ends by itself in time with a clean exit code and reads
// no byte outside the animation; the sanitizer build adds that nothing is read or written
// outside the buffers.
#include "tests/robustness/hostile_flics.h"

#include "tests/robustness/robustness_support.h"

namespace {

using namespace robustness;

class HostileFlicTest : public testing::TestWithParam<HostileFlic> {};

TEST_P(HostileFlicTest, EndsCleanlyOnEveryCard) {
  const std::uint32_t escAt = GetParam().escAtKeyTest != 0 ? GetParam().escAtKeyTest : kEscAtKeyTest;
  ExpectSelfViewingCleanEnds(flicwriter::Serialize(GetParam().make()), escAt);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileFlicTest, testing::ValuesIn(HostileFlics()),
                         [](const testing::TestParamInfo<HostileFlic>& info) { return info.param.name; });

}  // namespace
