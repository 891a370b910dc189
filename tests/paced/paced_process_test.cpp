// Playing at the file's own speed, as the shipped programs do: every delay of the table played
// once (/L1 /T) by the Linux viewer without a picture (SDL's dummy driver), by the Linux viewer
// in its window on a virtual X display, and by the Windows viewer under Wine. A pass of ten frames
// waits eleven times (the ring frame's wait included); the timer reports no less than eleven
// delays and at most 1.5 ms a wait more, and the process itself lasts no less. The machine the
// tests run on is shared: a run over the upper bound is played again, up to three runs in all,
// and the best must keep it (every run keeps the lower bound).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../screen/animations.h"
#include "../screen/process_support.h"
#include "../screen/x_display.h"
#include "../windows/wine_support.h"
#include "tools/flicwriter/moving_bands.h"

namespace {

constexpr int kFrames = 10;
constexpr int kWaits = kFrames + 1;
constexpr double kMostOverPerWaitMs = 1.5;

struct PacedCase {
  const char* name;
  std::uint16_t magic;
  std::uint16_t width;
  std::uint16_t height;
  std::uint32_t speed;  // as the header holds it: 1/70 s in an FLI, ms in an FLC
  const char* option;   // "" or a /S value
  int delayMs;
};

void PrintTo(const PacedCase& c, std::ostream* out) { *out << c.name; }
std::string CaseName(const testing::TestParamInfo<PacedCase>& info) { return info.param.name; }

const PacedCase kCases[] = {
    {"Flc14", 0xAF12, 320, 200, 14, "", 14},
    {"Flc43At640x480", 0xAF12, 640, 480, 43, "", 43},
    {"FliSpeedFiveIs71", 0xAF11, 320, 200, 5, "", 71},
    {"Flc72", 0xAF12, 320, 200, 72, "", 72},
    {"SpeedOption105", 0xAF12, 640, 480, 43, "/S105", 105},
    {"Flc171", 0xAF12, 320, 200, 171, "", 171},
    {"SpeedOption33OnAnFli", 0xAF11, 320, 200, 5, "/S33", 33},
};

flicwriter::Bytes Animation(const PacedCase& c) {
  flicwriter::Flic flic = flicwriter::MovingBandsAnimation(c.width, c.height, 8, kFrames, c.speed);
  flic.magic = c.magic;
  return flicwriter::Serialize(flic);
}

std::vector<std::string> Arguments(const PacedCase& c) {
  std::vector<std::string> arguments{"/L1", "/T"};
  if (c.option[0] != '\0') arguments.push_back(c.option);
  return arguments;
}

constexpr int kRuns = 3;

// Each run ends with 0 and one timer line, never under the delays; the best run is at most
// 1.5 ms a wait over. `run` plays the case once.
void ExpectPaced(const PacedCase& c, const std::function<screen_test::Outcome()>& run) {
  const int least = kWaits * c.delayMs;
  int best = -1;
  for (int attempt = 0; attempt < kRuns && (best < 0 || best > least + kWaits * kMostOverPerWaitMs);
       ++attempt) {
    const screen_test::Outcome end = run();
    ASSERT_TRUE(end.finished) << end.output;
    EXPECT_EQ(end.exitCode, 0) << end.output;
    ASSERT_EQ(end.output.rfind("timer=", 0), 0u) << end.output;
    const int timer = std::stoi(end.output.substr(6));
    EXPECT_GE(timer, least);
    EXPECT_GE(end.wallSeconds * 1000, least);
    std::printf("%s: timer=%d for %d waits of %d ms\n", c.name, timer, kWaits, c.delayMs);
    if (best < 0 || timer < best) best = timer;
  }
  EXPECT_LE(best, least + kWaits * kMostOverPerWaitMs);
  testing::Test::RecordProperty("timer_ms", best);
}

class PacedLinux : public testing::TestWithParam<PacedCase> {};

TEST_P(PacedLinux, WithoutAPictureEveryWaitLastsItsDelayToTheMillisecond) {
  const screen_test::SelfViewingProgram program(Animation(GetParam()));
  ExpectPaced(GetParam(), [&] {
    return screen_test::Child(program.Path(), Arguments(GetParam()), {{"SDL_VIDEODRIVER", "dummy"}}).Wait(30);
  });
}

INSTANTIATE_TEST_SUITE_P(Delays, PacedLinux, testing::ValuesIn(kCases), CaseName);

class PacedWindow : public testing::TestWithParam<PacedCase> {
 protected:
  void SetUp() override {
    const std::string missing = screen_test::MissingTool({"Xvfb"});
    if (!missing.empty()) GTEST_SKIP() << missing << " is not installed (scripts/setup installs it)";
    display_ = std::make_unique<screen_test::VirtualDisplay>(1280, 720);
    if (display_->Name().empty()) GTEST_SKIP() << "Xvfb did not start";
  }
  std::unique_ptr<screen_test::VirtualDisplay> display_;
};

TEST_P(PacedWindow, InTheWindowEveryWaitLastsItsDelayToTheMillisecond) {
  const screen_test::SelfViewingProgram program(Animation(GetParam()));
  const screen_test::EnvChanges env{
      {"DISPLAY", display_->Name()},
      {"WAYLAND_DISPLAY", std::nullopt},
      {"SDL_VIDEODRIVER", std::nullopt},
      {"LSAN_OPTIONS",
       "suppressions=" ANIPAK_SOURCE_DIR "/tests/screen/lsan_suppressions.txt:print_suppressions=0"}};
  ExpectPaced(GetParam(),
              [&] { return screen_test::Child(program.Path(), Arguments(GetParam()), env).Wait(30); });
}

INSTANTIATE_TEST_SUITE_P(Delays, PacedWindow, testing::ValuesIn(kCases), CaseName);

class PacedWine : public windows_test::WineTest, public testing::WithParamInterface<PacedCase> {};

TEST_P(PacedWine, UnderWineEveryWaitLastsItsDelayToTheMillisecond) {
  const screen_test::SelfViewingProgram program(Animation(GetParam()), windows_test::kViewerStub, ".exe");
  std::vector<std::string> arguments{program.Path()};
  for (const std::string& argument : Arguments(GetParam())) arguments.push_back(argument);
  ExpectPaced(GetParam(), [&] {
    screen_test::Outcome end = windows_test::RunWine(arguments, 30);
    // The console's line ends in CR LF.
    if (end.output.find('\r') != std::string::npos) end.output.erase(end.output.find('\r'));
    return end;
  });
}

INSTANTIATE_TEST_SUITE_P(Delays, PacedWine, testing::ValuesIn(kCases), CaseName);

}  // namespace
