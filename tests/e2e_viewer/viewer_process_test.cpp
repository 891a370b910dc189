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
#include <vector>

#include "anipak_version.h"
#include "common/little_endian.h"
#include "tests/scratch_file.h"
#include "tools/flicwriter/flic_writer.h"

namespace {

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

// Three frames and the ring frame, each with a chunk of 100 bytes: a file to cut.
flicwriter::Bytes FourRecords() {
  flicwriter::Flic flic;
  flic.width = 64;
  flic.height = 40;
  for (int i = 0; i < 4; ++i) {
    flicwriter::Frame frame;
    frame.chunks.push_back(flicwriter::Pstamp(100));
    flic.records.push_back(frame);
  }
  return flicwriter::Serialize(flic);
}

// Where record `index` of a FLIC whose frame 0 follows the header begins.
std::size_t RecordOffset(const flicwriter::Bytes& flic, int index) {
  std::size_t at = 128;
  for (int i = 0; i < index; ++i) at += LoadU32(flic.data() + at);
  return at;
}

flicwriter::Bytes CutBefore(std::size_t length) {
  flicwriter::Bytes flic = FourRecords();
  flic.resize(length);
  return flic;
}

// A 1x1 GIF, as any tool writes one.
flicwriter::Bytes TinyGif() {
  const char text[] =
      "GIF89a\1\0\1\0\x80\0\0\0\0\0\xff\xff\xff!\xf9\4\1\0\0\0\0,\0\0\0\0\1\0\1\0\0\2\2D\1\0;";
  return flicwriter::Bytes(text, text + sizeof text - 1);
}

flicwriter::Bytes TextOf(const std::string& text) { return flicwriter::Bytes(text.begin(), text.end()); }

flicwriter::Bytes Noise() {
  flicwriter::Bytes bytes(4096);
  std::uint32_t state = 12345;
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 16);
  return bytes;
}

// "anivu FILE": the file the bare viewer is given, its line (NAME: the file's path) and exit code.
struct NamedFileCase {
  const char* name;
  std::function<flicwriter::Bytes()> file;
  std::string output;
  int exitCode;
  std::size_t nest = 0;  // the file lies in a nest of directories this long
};

void PrintTo(const NamedFileCase& c, std::ostream* out) { *out << c.name; }

class NamedFile : public testing::TestWithParam<NamedFileCase> {};

TEST_P(NamedFile, WritesItsLineAndExitCode) {
  const NamedFileCase& c = GetParam();
  const ScratchNest nest(std::string("named_file_") + c.name, c.nest);
  const std::string path = nest.Path() + "/" + c.name + ".flc";
  flicwriter::WriteFile(path, c.file());
  const ProcessResult result = RunProgram(kViewer, "'" + path + "' /L2 /S0");
  std::string expected = c.output;
  if (const std::size_t at = expected.find("NAME"); at != std::string::npos) expected.replace(at, 4, path);
  EXPECT_EQ(result.output, expected);
  EXPECT_EQ(result.exitCode, c.exitCode);
}

const std::string kNotAFlic = "Error: NAME is not a FLIC animation.\n";
const std::string kCut = "Warning: NAME is cut short: the file ends in frame ";

INSTANTIATE_TEST_SUITE_P(
    Cases, NamedFile,
    testing::Values(
        NamedFileCase{"Whole", FourRecords, "", 0},
        NamedFileCase{"BehindA900CharacterPath", FourRecords, "", 0, 900},
        NamedFileCase{"Gif", TinyGif, kNotAFlic, 1},
        NamedFileCase{"Text", [] { return TextOf(std::string(300, 'x') + "\n"); }, kNotAFlic, 1},
        NamedFileCase{"HtmlPage",
                      [] { return TextOf("<!DOCTYPE html><title>t</title>" + std::string(200, ' ')); },
                      kNotAFlic, 1},
        NamedFileCase{"Noise", Noise, kNotAFlic, 1},
        NamedFileCase{"NotAFlicBehindA900CharacterPath", Noise, kNotAFlic, 1, 900},
        NamedFileCase{"CutInsideFrameZero", [] { return CutBefore(RecordOffset(FourRecords(), 0) + 60); },
                      kCut + "0 of 3.\n", 1},
        NamedFileCase{"CutBetweenFrames", [] { return CutBefore(RecordOffset(FourRecords(), 2)); },
                      kCut + "2 of 3.\n", 1},
        NamedFileCase{"CutInsideTheRingFrame", [] { return CutBefore(RecordOffset(FourRecords(), 3) + 30); },
                      kCut + "3 of 3.\n", 1},
        NamedFileCase{"WithoutItsRingFrame", [] { return CutBefore(RecordOffset(FourRecords(), 3)); }, "", 0},
        NamedFileCase{"SampleOneByteShort",
                      [] { return flicwriter::ReadFile(ANIPAK_SOURCE_DIR "/tests/data/real/hopper.fli"); },
                      "", 0}),
    [](const testing::TestParamInfo<NamedFileCase>& info) { return std::string(info.param.name); });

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
  const std::string warning = kCut + "2 of 3.\n";
  ASSERT_GE(result.output.size(), warning.size()) << result.output;
  EXPECT_EQ(result.output.rfind("timer=", 0), 0u) << result.output;
  std::string expected = warning;
  expected.replace(expected.find("NAME"), 4, path);
  EXPECT_EQ(result.output.substr(result.output.find('\n') + 1), expected);
  std::filesystem::remove(path);
}

TEST(ViewerProcess, QuestionMarkShowsTheHelpAndEndsWithZero) {
  const SelfViewingCopy copy;
  for (const std::string& program : {kViewer, copy.Path()}) {
    const ProcessResult result = RunProgram(program, "'/?'");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.output.find("anivu [FILE]"), std::string::npos) << result.output;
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
  const ScratchNest nest("viewer_process_nest", 400);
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
  const ScratchNest nest("viewer_process_gone_nest", 400);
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
