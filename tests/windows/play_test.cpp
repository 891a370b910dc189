// The Windows viewer plays the shared samples and animations written for the test at 8, 16 and
// 24 bits once at full speed (/L1 /S0 /T): exit code 0 and the one timer line.
#include <gtest/gtest.h>

#include <string_view>

#include "../screen/animations.h"
#include "tools/flicwriter/flic_writer.h"
#include "wine_support.h"

namespace windows_test {
namespace {

using screen_test::SelfViewingProgram;

struct PlayCase {
  const char* name;
  flicwriter::Bytes (*flic)();
};

void PrintTo(const PlayCase& c, std::ostream* out) { *out << c.name; }

flicwriter::Bytes Sample(const char* file) {
  return flicwriter::ReadFile(std::string(ANIPAK_SAMPLES_DIR "/real/") + file);
}

// "timer=" with the milliseconds played, one CR LF ended line.
bool IsTimerLine(std::string_view output) {
  constexpr std::string_view kStart = "timer=";
  if (!output.starts_with(kStart) || !output.ends_with("\r\n")) return false;
  const std::string_view digits = output.substr(kStart.size(), output.size() - kStart.size() - 2);
  return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

class WindowsPlay : public WineTest, public testing::WithParamInterface<PlayCase> {};

TEST_P(WindowsPlay, PlaysOnceAtFullSpeedAndReportsTheTime) {
  const SelfViewingProgram program(GetParam().flic(), kViewerStub, ".exe");
  const screen_test::Outcome end = RunWine({program.Path(), "/L1", "/S0", "/T"}, 30);
  ASSERT_TRUE(end.finished);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_TRUE(IsTimerLine(end.output)) << end.output;
}

INSTANTIATE_TEST_SUITE_P(
    Animations, WindowsPlay,
    testing::Values(PlayCase{"SampleFli", [] { return Sample("a.fli"); }},
                    PlayCase{"SampleFlc", [] { return Sample("2422.flc"); }},
                    PlayCase{"SampleSmall", [] { return Sample("hopper.fli"); }},
                    PlayCase{"Vga8", [] { return screen_test::CellPictureAnimation(320, 200, 8); }},
                    PlayCase{"Svga8", [] { return screen_test::MovingAnimation(800, 600, 6, 10); }},
                    PlayCase{"Hicolor16", [] { return screen_test::CellPictureAnimation(640, 480, 16); }},
                    PlayCase{"Truecolor24", [] { return screen_test::CellPictureAnimation(640, 480, 24); }}),
    [](const testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace windows_test
