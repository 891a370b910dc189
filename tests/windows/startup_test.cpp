// The Windows viewer started from a console: its lines (CR LF ended, as Windows programs write
// them) and exit codes at start-up and for what it cannot show, directly and through cmd.exe.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../screen/animations.h"
#include "anipak_version.h"
#include "tests/support/named_file_cases.h"
#include "tests/support/scratch_dir.h"
#include "tools/flicwriter/flic_writer.h"
#include "wine_support.h"

namespace windows_test {
namespace {

using testsupport::ScratchNest;

using screen_test::SelfViewingProgram;

// A one-frame black animation of the given size and depth.
flicwriter::Bytes BlackAnimation(std::uint16_t width, std::uint16_t height, std::uint16_t depth) {
  flicwriter::Flic flic;
  flic.magic = 0xAF12;
  flic.width = width;
  flic.height = height;
  flic.depth = depth;
  flicwriter::Frame first;
  first.chunks.push_back(flicwriter::Black());
  flic.records = {first, flicwriter::Frame{}};
  return flicwriter::Serialize(flic);
}

class WindowsStartUp : public WineTest {
 protected:
  // The bare viewer at `viewer` names itself in its one line and ends with 1.
  void ExpectNoAnimationLine(const std::string& viewer) {
    const screen_test::Outcome end = RunWine({viewer});
    ASSERT_TRUE(end.finished);
    EXPECT_EQ(end.exitCode, 1);
    EXPECT_EQ(end.output,
              "Error: " + WindowsName(viewer) +
                  ": no animation is attached (anivu FILE plays a FLIC; anipak FILE makes a program).\r\n");
  }
};

TEST_F(WindowsStartUp, BareViewerNamesItsOwnFileAndEndsWithOne) { ExpectNoAnimationLine(kViewerStub); }

// The own file's name is the host's path, longer than the 255 characters of a string: a program
// finds itself there, and the bare viewer's line names it to its end.
TEST_F(WindowsStartUp, FindsItselfBehindAPathLongerThanAString) {
  const ScratchNest nest(400);
  const std::string bare = nest.Path() + "/anivu.exe";
  flicwriter::WriteFile(bare, flicwriter::ReadFile(kViewerStub));
  ExpectNoAnimationLine(bare);
  const std::string program = nest.Path() + "/black.exe";
  flicwriter::WriteFile(
      program, flicwriter::SelfViewing(flicwriter::ReadFile(kViewerStub), BlackAnimation(320, 200, 8)));
  const screen_test::Outcome played = RunWine({program, "/L1", "/S0"});
  ASSERT_TRUE(played.finished);
  EXPECT_EQ(played.exitCode, 0);
  EXPECT_EQ(played.output, "");
}

struct LineCase {
  const char* name;
  std::uint16_t width;
  std::uint16_t height;
  std::uint16_t depth;
  std::vector<std::string> parameters;
  std::string output;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class WindowsStartUpLines : public WineTest, public testing::WithParamInterface<LineCase> {};

TEST_P(WindowsStartUpLines, WritesTheLineAndEndsWithOne) {
  const LineCase& c = GetParam();
  const SelfViewingProgram program(BlackAnimation(c.width, c.height, c.depth), kViewerStub, ".exe");
  std::vector<std::string> arguments{program.Path()};
  arguments.insert(arguments.end(), c.parameters.begin(), c.parameters.end());
  const screen_test::Outcome end = RunWine(arguments);
  ASSERT_TRUE(end.finished);
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_EQ(end.output, c.output);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsStartUpLines,
    testing::Values(LineCase{"IllegalParameter", 320, 200, 8, {"/X", "/T"}, "Illegal parameter: /X\r\n"},
                    LineCase{"BadNumber", 320, 200, 8, {"/Zx"}, "Error: Bad parameter, \"/Zx\".\r\n"},
                    LineCase{"TooLargeFor8Bits", 2000, 100, 8, {}, "Can't start correct graphics mode.\r\n"},
                    LineCase{"TooLargeFor24Bits", 800, 600, 24, {}, "Can't start 800by600 in 24-bit.\r\n"},
                    LineCase{"TooLargeFor16Bits", 1024, 768, 16, {}, "Can't set hicolor graphics mode.\r\n"}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// "anivu.exe FILE": the table of the Linux viewer's process tests, under Wine.
class WindowsNamedFile : public WineTest, public testing::WithParamInterface<named_files::NamedFileCase> {};

TEST_P(WindowsNamedFile, WritesItsLineAndExitCode) {
  const named_files::NamedFileCase& c = GetParam();
  const ScratchNest nest(c.nest);
  const std::string path = nest.Path() + "/" + c.name + ".flc";
  flicwriter::WriteFile(path, c.file());
  const screen_test::Outcome end = RunWine({kViewerStub, WindowsName(path), "/L2", "/S0"});
  ASSERT_TRUE(end.finished);
  EXPECT_EQ(end.output, named_files::ExpectedOutput(c, WindowsName(path), "\r\n"));
  EXPECT_EQ(end.exitCode, c.exitCode);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsNamedFile, testing::ValuesIn(named_files::NamedFileCases()),
                         [](const testing::TestParamInfo<named_files::NamedFileCase>& info) {
                           return std::string(info.param.name);
                         });

// The bare viewer answers --help with the text of /? and --version with its release; a
// self-viewing program keeps the design's options, where both are illegal.
TEST_F(WindowsStartUp, BareViewerAnswersHelpAndVersion) {
  const screen_test::Outcome help = RunWine({kViewerStub, "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.output, RunWine({kViewerStub, "/?"}).output);
  EXPECT_NE(help.output.find("Space pause"), std::string::npos) << help.output;
  const screen_test::Outcome version = RunWine({kViewerStub, "--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, std::string("anivu ") + kAnipakVersion + "\r\n");
  const SelfViewingProgram program(BlackAnimation(320, 200, 8), kViewerStub, ".exe");
  const screen_test::Outcome illegal = RunWine({program.Path(), "--help"});
  EXPECT_EQ(illegal.exitCode, 1);
  EXPECT_EQ(illegal.output, "Illegal parameter: --help\r\n");
}

// cmd.exe waits for a console program and takes its exit code: the shell reports it with its own
// exit code, and the program's line comes through in order.
TEST_F(WindowsStartUp, CmdWaitsAndGivesTheExitCode) {
  const SelfViewingProgram program(BlackAnimation(320, 200, 8), kViewerStub, ".exe");
  const std::string name = WindowsName(program.Path());
  const screen_test::Outcome illegal = RunWine({"cmd", "/c", name, "/X"});
  ASSERT_TRUE(illegal.finished);
  EXPECT_EQ(illegal.exitCode, 1);
  EXPECT_EQ(illegal.output, "Illegal parameter: /X\r\n");
  const screen_test::Outcome normal = RunWine({"cmd", "/c", name, "/L1", "/S0"});
  ASSERT_TRUE(normal.finished);
  EXPECT_EQ(normal.exitCode, 0);
  EXPECT_EQ(normal.output, "");
}

}  // namespace
}  // namespace windows_test
