// The built viewer as a process: its console line and exit code with and without an animation.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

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
  SelfViewingCopy() : path_(testing::TempDir() + "/anivu_with_animation") {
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

}  // namespace
