// The built viewer as a process with the real clock: playing an animation at its own speed
// leaves the processor idle while it waits between frames.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "loop_support.h"

namespace {

const std::string kViewer = ANIPAK_BIN_DIR "/anivu";

// 20 frames of 320x200 at 72 ms each, every frame a run-length picture, then the ring frame.
flicwriter::Bytes TwentyFrameAnimation() {
  flicwriter::Flic flic;
  flic.magic = 0xAF12;
  flic.width = 320;
  flic.height = 200;
  flic.speed = 72;
  std::vector<std::uint8_t> palette(768);
  // Each three successive bytes get the same value, a grey ramp: bytes 0 to 2 are 0 and bytes 765
  // to 767 are 255.
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i / 3);
  // Runs to 20 inclusive, which makes 21 records; n % 20 brings the last one back to the fill of
  // record 0, as the ring frame needs. The largest fill is 19 * 10 = 190, so it fits a byte.
  for (int n = 0; n <= 20; ++n) {
    flicwriter::Picture picture =
        flicwriter::Picture::Filled(320, 200, 1, static_cast<std::uint8_t>(n % 20 * 10));
    // Breaks the single-colour run in every seventh row; the last mark is at column 196, inside
    // the width of 320.
    for (std::uint16_t y = 0; y < 200; y += 7) picture.Row(y)[y] = 0xFF;
    flicwriter::Frame frame;
    if (n == 0) frame.chunks.push_back(flicwriter::FullPalette256(palette));
    frame.chunks.push_back(flicwriter::ByteRun(picture));
    flic.records.push_back(frame);
  }
  return flicwriter::Serialize(flic);
}

struct Measured {
  // Stays -1 when the fork or the wait fails or a signal ends the child, so none of these can pass
  // for a clean exit.
  int exitCode = -1;
  double wallSeconds = 0;
  double cpuSeconds = 0;
};

Measured RunAndMeasure(const std::string& program, const std::string& argument) {
  Measured m;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    // Set after the fork, so only the child sees it; SDL's dummy driver needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::freopen("/dev/null", "w", stdout);
    execl(program.c_str(), program.c_str(), argument.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit skips the exit handlers and buffered output copied from
    // the test process, and 127 then fails the exit code check.
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this child, so the processor time of the test process and of other
  // children stays out of the figure.
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return m;
  m.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  // System time counts too, since a loop that keeps polling the clock or the keyboard may spend
  // much of its time in the kernel.
  m.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  if (WIFEXITED(status)) m.exitCode = WEXITSTATUS(status);
  return m;
}

TEST(RealClock, WaitingBetweenFramesLeavesTheProcessorIdle) {
  const std::string path = testing::TempDir() + "/anivu_twenty_frames";
  flicwriter::WriteFile(path, flicwriter::SelfViewing(flicwriter::ReadFile(kViewer), TwentyFrameAnimation()));
  // The file has to be executable before the child reaches execl.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  // One pass is enough, and the limit lets the viewer end without a key press.
  const Measured m = RunAndMeasure(path, "/L1");
  std::filesystem::remove(path);

  EXPECT_EQ(m.exitCode, 0);
  // 21 frames at 72 ms, each wait ending on a clock step of 10 ms.
  EXPECT_GE(m.wallSeconds, 21 * 0.072 - 0.02);
  // A share of the wall time rather than a fixed limit: at the shortest accepted run, 1.492 s, it
  // allows about 0.37 s, while a busy wait would use nearly all of it.
  EXPECT_LT(m.cpuSeconds, 0.25 * m.wallSeconds);
  RecordProperty("wall_ms", static_cast<int>(m.wallSeconds * 1000));
  RecordProperty("cpu_ms", static_cast<int>(m.cpuSeconds * 1000));
  std::printf("wall %.3f s, cpu %.3f s (%.1f%%)\n", m.wallSeconds, m.cpuSeconds,
              100 * m.cpuSeconds / m.wallSeconds);
}

}  // namespace
