// The GIF and PNG inputs fuzzing found, kept in tests/fixtures/gif/ and tests/fixtures/png/ under
// the fault they showed: flicmake makes an animation of each or ends with one "Error: " line and
// exit code 1, never with a crash, and without taking much more memory than the largest picture
// any depth shows needs.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/flicmake/flicmake_run.h"

namespace flicmaketest {
namespace {

// Far above what a 1024x768 picture and its copies need, far below what a file's own claims of
// size would take.
constexpr long kMostKilobytes = 400 * 1024;

std::vector<std::filesystem::path> Fixtures() {
  std::vector<std::filesystem::path> files;
  for (const char* kind : {"gif", "png"}) {
    const std::filesystem::path dir = std::filesystem::path(ANIPAK_SOURCE_DIR) / "tests/fixtures" / kind;
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(FlicmakeFuzzFixtures, EachMakesAnAnimationOrEndsWithOneErrorLine) {
  const std::vector<std::filesystem::path> fixtures = Fixtures();
  if (fixtures.empty()) GTEST_SKIP() << "no fuzz finding is kept in tests/fixtures/gif or png";
  for (const std::filesystem::path& fixture : fixtures) {
    SCOPED_TRACE(fixture.filename().string());
    const ScratchDir dir;
    const std::string input = (dir.Path() / fixture.filename()).string();
    std::filesystem::copy_file(fixture, input);
    const ProcessResult run = RunFlicmake({input, "out.flc"}, dir);
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << "exit code " << run.exitCode << ": " << run.err;
    if (run.exitCode == 1) {
      EXPECT_TRUE(run.err.starts_with("Error: " + input + ": ")) << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
  }
  // Every flicmake run of this test is a child of its process (ctest runs each test alone).
  rusage children{};
  ::getrusage(RUSAGE_CHILDREN, &children);
  EXPECT_LT(children.ru_maxrss, kMostKilobytes) << "kilobytes at the peak of one run";
}

// giflib would reserve the image's whole raster (1.1 GB here) before finding its data short.
TEST(FlicmakeFuzzFixtures, AnImageClaimingMorePixelsThanItsDataHoldsIsRefusedBeforeItIsRead) {
  const ScratchDir dir;
  std::filesystem::copy_file(
      std::filesystem::path(ANIPAK_SOURCE_DIR) / "tests/fixtures/gif/image_raster_of_a_gigabyte.gif",
      dir.Path() / "claim.gif");
  const ProcessResult run = RunFlicmake({"claim.gif", "out.flc"}, dir);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "Error: claim.gif: broken GIF: image 1 claims 33352x34790 pixels, more than its data holds\n");
}

}  // namespace
}  // namespace flicmaketest
