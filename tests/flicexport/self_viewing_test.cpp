// A self-viewing program exports exactly what its animation exports on its own.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/flicexport/export_animations.h"
#include "tests/flicexport/export_process.h"

namespace exporttest {
namespace {

// Exports an animation twice, once from its own file and once from a program that carries it, and
// compares the bytes on standard output. SetUp writes anim.flc into the scratch directory before
// each test; the test then puts a program beside it, and ExpectSameExport runs the tool on both.
// One program is built by anipak, the other is put together in the test.
const ExportCase kCases[] = {{"Flc8", 0xAF12, 150, 100, 8, 640, 480, 8},
                             {"Rgb555", 0, 100, 60, 15, 640, 480, 15}};

class SelfViewingExport : public testing::TestWithParam<ExportCase> {
 protected:
  void SetUp() override { flicwriter::WriteFile(dir_ / "anim.flc", MakeAnimation(GetParam()).file); }
  void ExpectSameExport(const std::string& program, const std::vector<std::string>& options) {
    std::vector<std::string> forFlic = options;
    forFlic.push_back("anim.flc");
    std::vector<std::string> forProgram = options;
    forProgram.push_back(program);
    const ProcessResult fromFlic = RunFlicexport(forFlic, dir_);
    const ProcessResult fromProgram = RunFlicexport(forProgram, dir_);
    // Without the exit code and emptiness checks, two runs that both failed with no output would
    // count as equal.
    ASSERT_EQ(fromFlic.exitCode, 0) << fromFlic.err;
    ASSERT_EQ(fromProgram.exitCode, 0) << fromProgram.err;
    EXPECT_FALSE(fromFlic.out.empty());
    EXPECT_EQ(fromProgram.out, fromFlic.out);
  }
  ScratchDir dir_;
};

TEST_P(SelfViewingExport, ProgramBuiltByAnipakExportsItsAnimation) {
  // Run needs its namespace here, because the test class inherits a private member Run from
  // testing::Test that would be found first.
  const ProcessResult built =
      exporttest::Run(ANIPAK_BIN_DIR "/anipak", {"anim.flc", "ANIM.EXE"}, dir_.Path().string());
  ASSERT_EQ(built.exitCode, 0) << built.OutText();
  ASSERT_TRUE(std::filesystem::exists(dir_ / "ANIM.EXE")) << built.OutText();
  ExpectSameExport("ANIM.EXE", {"--native"});
  ExpectSameExport("ANIM.EXE", {"--raw", "--screen", "--ring"});
}

TEST_P(SelfViewingExport, ViewerWithTheAnimationBehindItExportsItsAnimation) {
  // Does without anipak, so a failure here points to how the export tool finds the animation
  // rather than to the packer.
  flicwriter::WriteFile(dir_ / "program",
                        flicwriter::SelfViewing(flicwriter::ReadFile(ANIPAK_BIN_DIR "/anivu"),
                                                flicwriter::ReadFile(dir_ / "anim.flc")));
  ExpectSameExport("program", {"--native"});
}

INSTANTIATE_TEST_SUITE_P(Animations, SelfViewingExport, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ExportCase>& info) { return info.param.name; });

}  // namespace
}  // namespace exporttest
