// The finished anipak program: it packs a FLIC file into a program that plays it.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/builder/builder_support.h"
#include "tests/support/run_command.h"

namespace {

using Outcome = testsupport::CommandOutcome;
using testsupport::RunCommand;

const std::string kAnipak = std::string(ANIPAK_BIN_DIR) + "/anipak";
const std::string kViewerStub = std::string(ANIPAK_BIN_DIR) + "/../platform/linux/anivu.stub";

// Joins the last four bytes, lowest first: 88 13 00 00 gives 0x1388, which is 5000. The highest
// byte is widened to unsigned before its shift, since 0x80 or more would reach an int's sign bit.
// `b` must hold at least four bytes.
std::uint32_t LastWord(const flicwriter::Bytes& b) {
  const std::size_t n = b.size();
  return b[n - 4] | b[n - 3] << 8 | b[n - 2] << 16 | static_cast<std::uint32_t>(b[n - 1]) << 24;
}

TEST(AnipakProgram, WithoutParametersPrintsSyntaxAndExitsZero) {
  const Outcome outcome = RunCommand(kAnipak);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_NE(outcome.output.find("Syntax: ANIPAK flic-filename [exec-filename]\n"), std::string::npos);
}

TEST(AnipakProgram, MissingFlicExitsOneWithoutOutput) {
  buildertest::ScratchDir dir;
  // The / of the directory binds tighter than +, so the path is put together before it joins the
  // command.
  const Outcome outcome = RunCommand(kAnipak + " " + dir / "none.fli");
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_NE(outcome.output.find("Error: cannot open FLIC file " + dir / "none.fli"), std::string::npos);
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(AnipakProgram, PacksTheStrippedViewerFlicAndTrailer) {
  buildertest::ScratchDir dir;
  const flicwriter::Bytes flic = buildertest::SmallFlic();
  flicwriter::WriteFile(dir / "anim.flc", flic);
  const Outcome outcome = RunCommand(kAnipak + " " + dir / "anim.flc");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
  EXPECT_NE(outcome.output.find("Creating " + dir / "ANIM.EXE" + "...\n\n"), std::string::npos);
  const flicwriter::Bytes packed = flicwriter::ReadFile(dir / "ANIM.EXE");
  const flicwriter::Bytes viewer = flicwriter::ReadFile(kViewerStub);
  // Checked with ASSERT, so that LastWord below gets a file with at least the four trailer bytes.
  ASSERT_EQ(packed.size(), viewer.size() + flic.size() + 4);
  EXPECT_EQ(LastWord(packed), viewer.size());
  EXPECT_EQ(packed, flicwriter::SelfViewing(viewer, flic));
}

// "anipak anim.flc out/" and "anipak anim.flc ." write out/ANIM.EXE and ./ANIM.EXE, not a hidden ".EXE".
TEST(AnipakProgram, DirectoryOutputsGetTheFlicsName) {
  buildertest::ScratchDir dir;
  flicwriter::WriteFile(dir / "anim.flc", buildertest::SmallFlic());
  std::filesystem::create_directory(dir / "out");
  const struct {
    const char* second;
    const char* output;
  } cases[] = {{"out/", "out/ANIM.EXE"}, {"out", "out/ANIM.EXE"}, {".", "./ANIM.EXE"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    // The command runs inside the directory, so the names it gets and prints stay relative.
    const Outcome outcome = RunCommand("cd " + dir / "" + " && " + kAnipak + " anim.flc " + c.second);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("Creating " + std::string(c.output) + "...\n"), std::string::npos)
        << outcome.output;
    // remove() is false when nothing was there, so this proves that the file exists, and it clears
    // the path for the next case: the first two cases write the same one.
    EXPECT_TRUE(std::filesystem::remove(dir / c.output));
  }
  // With the outputs removed, a leftover temporary file or a hidden ".EXE" would show here.
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"anim.flc", "out"}));
}

TEST(AnipakProgram, PackedProgramPlaysItsAnimationOnce) {
  buildertest::ScratchDir dir;
  flicwriter::WriteFile(dir / "anim.flc", buildertest::SmallFlic());
  ASSERT_EQ(RunCommand(kAnipak + " " + dir / "anim.flc").exitCode, 0);
  // The dummy driver plays without a display, and `timeout` ends a hanging player after 60 seconds
  // with a code other than 0.
  const Outcome played = RunCommand("SDL_VIDEODRIVER=dummy timeout 60 " + dir / "ANIM.EXE" + " /L1");
  EXPECT_EQ(played.exitCode, 0) << played.output;
}

}  // namespace
