// The built viewer as a process: its console line and exit code with and without an animation.
#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "anipak_version.h"
#include "tests/support/named_file_cases.h"
#include "tests/support/scratch_dir.h"
#include "tools/flicwriter/flic_writer.h"

namespace {

using namespace named_files;
using testsupport::ScratchNest;

struct ProcessResult {
  int exitCode = -1;
  std::string output;
};

// Runs the program with the dummy video driver, standard error joined to the output.
ProcessResult RunProgram(const std::string& program, const std::string& arguments) {
  const std::string command = "SDL_VIDEODRIVER=dummy timeout 30 '" + program + "' " + arguments + " 2>&1";
  ProcessResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char chunk[256];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) result.output.append(chunk, got);
  const int status = pclose(pipe);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

const std::string kViewer = ANIPAK_BIN_DIR "/anivu";

// A copy of the viewer with a one-frame 320x200 animation behind it, as the builder makes it.
class SelfViewingCopy {
 public:
  explicit SelfViewingCopy(const std::string& directory = testing::TempDir())
      : path_(directory + "/anivu_with_animation") {
    flicwriter::Flic flic;
    flic.magic = 0xAF11;
    flic.width = 320;
    flic.height = 200;
    flicwriter::Frame first;
    first.chunks.push_back(flicwriter::Black());
    flic.records = {first, flicwriter::Frame{}};
    flicwriter::WriteFile(
        path_, flicwriter::SelfViewing(flicwriter::ReadFile(kViewer), flicwriter::Serialize(flic)));
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
  }
  ~SelfViewingCopy() { std::filesystem::remove(path_); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

TEST(ViewerProcess, BareViewerSaysNoAnimationIsAttached) {
  const ProcessResult result = RunProgram(kViewer, "");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output.rfind("Error: ", 0), 0u) << result.output;
  EXPECT_NE(result.output.find(
                "anivu: no animation is attached (anivu FILE plays a FLIC; anipak FILE makes a program).\n"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(result.output.find('\n'), result.output.size() - 1) << result.output;
}

TEST(ViewerProcess, IllegalOptionIsReportedAsTyped) {
  const SelfViewingCopy copy;
  const ProcessResult result = RunProgram(copy.Path(), "/X /T");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, "Illegal parameter: /X\n");
}

// Ctrl+C during a frame wait of 20 s ends the program at once with 255 (the sleep is not resumed).
TEST(ViewerProcess, InterruptDuringALongWaitEndsAtOnce) {
  const SelfViewingCopy copy;
  const std::string command = "SDL_VIDEODRIVER=dummy '" + copy.Path() +
                              "' /S20000 & sleep 0.5; kill -INT $!; start=$(date +%s%N); wait $!; "
                              "echo \"$? $(( ($(date +%s%N) - start) / 1000000 ))\"";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  int exitCode = -1;
  long milliseconds = -1;
  EXPECT_EQ(std::fscanf(pipe, "%d %ld", &exitCode, &milliseconds), 2);
  pclose(pipe);
  EXPECT_EQ(exitCode, 255);
  EXPECT_GE(milliseconds, 0);
  EXPECT_LT(milliseconds, 1000);
}

// "anivu FILE" previews a FLIC before it is packed.
TEST(ViewerProcess, BareViewerPlaysAFlicFileNamedFirst) {
  flicwriter::Flic flic;
  flic.width = 64;
  flic.height = 40;
  flicwriter::Frame first;
  first.chunks.push_back(flicwriter::Black());
  flic.records = {first, flicwriter::Frame{}};
  const std::string path = testing::TempDir() + "/preview.flc";
  flicwriter::WriteFile(path, flicwriter::Serialize(flic));
  const ProcessResult result = RunProgram(kViewer, "'" + path + "' /L1 /T");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output.rfind("timer=", 0), 0u) << result.output;
  std::filesystem::remove(path);
}

class NamedFile : public testing::TestWithParam<NamedFileCase> {};

TEST_P(NamedFile, WritesItsLineAndExitCode) {
  const NamedFileCase& c = GetParam();
  const ScratchNest nest(c.nest);
  const std::string path = nest.Path() + "/" + c.name + ".flc";
  flicwriter::WriteFile(path, c.file());
  const ProcessResult result = RunProgram(kViewer, "'" + path + "' /L2 /S0");
  EXPECT_EQ(result.output, ExpectedOutput(c, path, "\n"));
  EXPECT_EQ(result.exitCode, c.exitCode);
}

INSTANTIATE_TEST_SUITE_P(Cases, NamedFile, testing::ValuesIn(NamedFileCases()),
                         [](const testing::TestParamInfo<NamedFileCase>& info) {
                           return std::string(info.param.name);
                         });

// The bare viewer answers --help with the text of /? and --version with its release, like every
// tool; a self-viewing program keeps the design's options, where both are illegal.
TEST(ViewerProcess, BareViewerAnswersHelpAndVersion) {
  const ProcessResult help = RunProgram(kViewer, "--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.output, RunProgram(kViewer, "'/?'").output);
  EXPECT_NE(help.output.find("Space pause"), std::string::npos) << help.output;
  const ProcessResult version = RunProgram(kViewer, "--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, std::string("anivu ") + kAnipakVersion + "\n");
  const SelfViewingCopy copy;
  for (const std::string option : {"--help", "--version"}) {
    const ProcessResult program = RunProgram(copy.Path(), option);
    EXPECT_EQ(program.exitCode, 1);
    EXPECT_EQ(program.output, "Illegal parameter: " + option + "\n");
  }
}

// A self-viewing program whose animation was cut plays what is there, then says so.
TEST(ViewerProcess, CutProgramWarnsAfterPlayingAndEndsWithOne) {
  const std::string path = (std::filesystem::path(testing::TempDir()) / "CUT.EXE").string();
  flicwriter::WriteFile(path, flicwriter::SelfViewing(flicwriter::ReadFile(kViewer),
                                                      CutBefore(RecordOffset(FourRecords(), 2) + 20)));
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  const ProcessResult result = RunProgram(path, "/L1 /S0 /T");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output.rfind("timer=", 0), 0u) << result.output;
  const NamedFileCase cut{"Cut", {}, kCut + "2 of 3.\n", 1};
  EXPECT_EQ(result.output.substr(result.output.find('\n') + 1), ExpectedOutput(cut, path, "\n"));
  std::filesystem::remove(path);
}

TEST(ViewerProcess, QuestionMarkShowsTheHelpAndEndsWithZero) {
  const SelfViewingCopy copy;
  const std::pair<std::string, std::string> cases[] = {{kViewer, "anivu FILE [options]\n"},
                                                       {copy.Path(), "anivu_with_animation [options]\n"}};
  for (const auto& [program, usage] : cases) {
    const ProcessResult result = RunProgram(program, "'/?'");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output.rfind(usage, 0), 0u) << result.output;
    EXPECT_NE(result.output.find("Space pause"), std::string::npos) << result.output;
  }
}

TEST(ViewerProcess, PlaysOnceAndEndsWithZero) {
  const SelfViewingCopy copy;
  const ProcessResult result = RunProgram(copy.Path(), "/L1");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "");
}

// The own file's name is the host's path, longer than the 255 characters of a string.
TEST(ViewerProcess, FindsItselfBehindAPathLongerThanAString) {
  const ScratchNest nest(400);
  const SelfViewingCopy copy(nest.Path());
  const ProcessResult result = RunProgram(copy.Path(), "/L1 /S0");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "");
}

// The program starts traced and stops at its first instruction; its file is removed and it
// runs on: its own file can no longer be read. None where the system permits no tracing.
std::optional<ProcessResult> RunWithItsFileRemoved(const std::string& program) {
  constexpr int kNoTracing = 126;
  ProcessResult result;
  int out[2];
  if (pipe(out) != 0) return result;
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    close(out[1]);
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(kNoTracing);
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    char* const env[] = {const_cast<char*>("SDL_VIDEODRIVER=dummy"), nullptr};
    execve(program.c_str(), argv, env);
    _exit(127);
  }
  close(out[1]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) {
    close(out[0]);
    return result;
  }
  if (!WIFSTOPPED(status)) {  // it never ran traced
    close(out[0]);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoTracing) return std::nullopt;
    return result;
  }
  std::filesystem::remove(program);
  ptrace(PTRACE_DETACH, child, nullptr, nullptr);
  char chunk[256];
  ssize_t got = 0;
  while ((got = read(out[0], chunk, sizeof chunk)) > 0)
    result.output.append(chunk, static_cast<std::size_t>(got));
  close(out[0]);
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

TEST(ViewerProcess, UnreadableOwnFileBehindALongPathIsNamedToItsEnd) {
  const ScratchNest nest(400);
  const SelfViewingCopy copy(nest.Path());
  const std::optional<ProcessResult> run = RunWithItsFileRemoved(copy.Path());
  if (!run) GTEST_SKIP() << "no process tracing here";
  const ProcessResult& result = *run;
  EXPECT_EQ(result.exitCode, 1);
  // The kernel names a removed executable by its path and a remark.
  EXPECT_EQ(result.output.rfind("Error: " + copy.Path(), 0), 0u) << result.output;
  const std::string reason = ": cannot be read: No such file or directory.\n";
  ASSERT_GE(result.output.size(), reason.size()) << result.output;
  EXPECT_EQ(result.output.substr(result.output.size() - reason.size()), reason) << result.output;
  EXPECT_EQ(result.output.find('\n'), result.output.size() - 1) << result.output;
}

}  // namespace
