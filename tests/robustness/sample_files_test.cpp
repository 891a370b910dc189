// Every real and malformed sample file played as it is and as a self-viewing program: each run
// ends by itself in time, with a clean exit code, and reads nothing outside the animation.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/robustness/robustness_support.h"

namespace {

using namespace robustness;

std::vector<std::string> SampleFiles() {
  std::vector<std::string> files = FilesIn(std::string(ANIPAK_SAMPLES_DIR) + "/real");
  const std::vector<std::string> malformed = FilesIn(std::string(ANIPAK_SAMPLES_DIR) + "/malformed");
  files.insert(files.end(), malformed.begin(), malformed.end());
  return files;
}

class SampleFile : public testing::TestWithParam<std::string> {};

TEST_P(SampleFile, PlayedAsItIsEndsCleanly) {
  const TestCard card = TestCards().front();
  for (const bool ownSpeed : {true, false})
    ExpectCleanEnd(PlayMeasured(card.config, GetParam(), ownSpeed), card);
}

TEST_P(SampleFile, PlayedAsSelfViewingProgramEndsCleanlyOnEveryCard) {
  ExpectSelfViewingCleanEnds(flicwriter::ReadFile(GetParam()));
}

TEST(SampleFiles, AreFound) { EXPECT_GE(SampleFiles().size(), 4u) << "no samples in " << ANIPAK_SAMPLES_DIR; }

// A clone tests itself: the samples are part of the repository, not of its surroundings.
TEST(SampleFiles, LieInsideTheRepository) {
  const std::filesystem::path source = std::filesystem::weakly_canonical(ANIPAK_SOURCE_DIR);
  const std::filesystem::path samples = std::filesystem::weakly_canonical(ANIPAK_SAMPLES_DIR);
  const auto [sourceEnd, samplesAt] =
      std::mismatch(source.begin(), source.end(), samples.begin(), samples.end());
  EXPECT_TRUE(sourceEnd == source.end() && samplesAt != samples.end()) << samples << " is outside " << source;
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleFile, testing::ValuesIn(SampleFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return NamePart(std::filesystem::path(info.param).filename().string());
                         });

}  // namespace
