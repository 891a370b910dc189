// The Windows viewer's window under Wine: the picture at the 4:3 fit between black bars, Esc,
// closing the window, Ctrl+C, Alt+Enter, and the double-click (a console made for the program
// alone: hidden, errors in a message box, the timer line dropped).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../screen/animations.h"
#include "../screen/cell_picture.h"
#include "machine/screen/screen_fit.h"
#include "wine_support.h"

namespace windows_test {
namespace {

using screen_test::Outcome;
using screen_test::PictureCase;
using screen_test::Screenshot;
using screen_test::SelfViewingProgram;

// The session's screen (wine_session.sh).
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;

class WindowsWindow : public WineTest {
 protected:
  void SetUp() override {
    WineTest::SetUp();
    if (IsSkipped()) return;
    const std::string missing = screen_test::MissingTool({"xdotool", "import"});
    if (!missing.empty()) GTEST_SKIP() << missing << " is not installed (scripts/setup installs it)";
    display_ = std::make_unique<screen_test::VirtualDisplay>(Session().display);
  }

  std::unique_ptr<screen_test::VirtualDisplay> display_;
};

class WindowsPicture : public WindowsWindow, public testing::WithParamInterface<PictureCase> {};

// Every cell in its colour at the 4:3 fit that fills the screen's height, black bars.
TEST_P(WindowsPicture, ShowsThePictureScaledToFourByThreeBetweenBlackBars) {
  const PictureCase c = GetParam();
  const SelfViewingProgram program(screen_test::CellPictureAnimation(c.width, c.height, c.depth), kViewerStub,
                                   ".exe");
  const auto viewer = StartWine({program.Path()});
  const auto window = display_->FindWindow(10);
  ASSERT_TRUE(window) << viewer->Wait(0).output;
  ASSERT_EQ(machine::FitFourByThree(kScreenWidth, kScreenHeight).x, 160);
  screen_test::ExpectCellPicture(
      display_->ShootWhen([&](const Screenshot& s) { return screen_test::ShowsLastCell(s, c); }, 5), c);
  display_->Type(*window, "Escape");
  EXPECT_EQ(viewer->Wait(10).exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, WindowsPicture,
                         testing::Values(PictureCase{320, 200, 8, 8}, PictureCase{640, 480, 16, 15},
                                         PictureCase{320, 200, 24, 24}),
                         screen_test::PictureCaseName);

// A long animation that plays until it is stopped.
flicwriter::Bytes LongAnimation() { return screen_test::NumberedFramesAnimation(100, 50); }

// The window names the animation by its file's name without the folder: the program's, or the
// FLIC's that the bare viewer plays.
TEST_F(WindowsWindow, TitleIsTheAnimationsFileName) {
  const SelfViewingProgram program(LongAnimation(), kViewerStub, ".exe");
  const std::string flic = Folder() + "/preview.flc";
  flicwriter::WriteFile(flic, LongAnimation());
  const std::vector<std::string> runs[] = {{program.Path()}, {kViewerStub, WindowsName(flic)}};
  for (const std::vector<std::string>& run : runs) {
    const auto viewer = StartWine(run);
    const auto window = display_->FindWindow(10);
    ASSERT_TRUE(window) << run[0];
    const std::string file = run.size() == 1 ? program.Path() : flic;
    EXPECT_EQ(display_->Title(*window), std::filesystem::path(file).filename().string());
    display_->Type(*window, "Escape");
    EXPECT_EQ(viewer->Wait(10).exitCode, 0);
  }
}

TEST_F(WindowsWindow, EscEndsWithExitCodeZeroAndTheTimerLine) {
  const SelfViewingProgram program(LongAnimation(), kViewerStub, ".exe");
  const auto viewer = StartWine({program.Path(), "/T"});
  const auto window = display_->FindWindow(10);
  ASSERT_TRUE(window);
  display_->Type(*window, "Escape");
  const Outcome end = viewer->Wait(10);
  EXPECT_TRUE(end.finished);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(end.output.rfind("timer=", 0), 0u) << end.output;
  EXPECT_EQ(end.output.find("\r\n"), end.output.size() - 2) << end.output;
}

TEST_F(WindowsWindow, ClosingTheWindowEndsThePlaybackLikeEsc) {
  const SelfViewingProgram program(LongAnimation(), kViewerStub, ".exe");
  const auto viewer = StartWine({program.Path(), "/T"});
  const auto window = display_->FindWindow(10);
  ASSERT_TRUE(window);
  ASSERT_TRUE(display_->RequestClose(*window));
  const Outcome end = viewer->Wait(10);
  EXPECT_TRUE(end.finished);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(end.output.rfind("timer=", 0), 0u) << end.output;
}

TEST_F(WindowsWindow, CtrlCInTheWindowEndsWithExitCode255) {
  const SelfViewingProgram program(LongAnimation(), kViewerStub, ".exe");
  const auto viewer = StartWine({program.Path(), "/T"});
  const auto window = display_->FindWindow(10);
  ASSERT_TRUE(window);
  display_->Type(*window, "ctrl+c");
  const Outcome end = viewer->Wait(10);
  EXPECT_TRUE(end.finished);
  EXPECT_EQ(end.exitCode, 255);
  EXPECT_EQ(end.output, "");
}

// At 500 ms a frame ("9") a few frames go by in 1.5 s, against 37 at the animation's own 40 ms;
// after "1" the rest of the single pass goes by at full speed. Extended keys (the arrows, 0 and
// their scan codes) change nothing.
TEST_F(WindowsWindow, DigitsSetTheSpeed) {
  const SelfViewingProgram program(screen_test::NumberedFramesAnimation(200, 40), kViewerStub, ".exe");
  const auto viewer = StartWine({program.Path(), "/L1"});
  const auto window = display_->FindWindow(10);
  ASSERT_TRUE(window);
  display_->Type(*window, "9 Right Up");
  screen_test::SleepSeconds(0.7);
  const auto frame = [&] {
    const auto shot = display_->Shoot();
    return shot ? screen_test::FrameShowing(shot->At(kScreenWidth / 2, kScreenHeight / 2)) : -1;
  };
  const int before = frame();
  screen_test::SleepSeconds(1.5);
  const int after = frame();
  ASSERT_GE(before, 0);
  ASSERT_GE(after, before);
  EXPECT_LE(after - before, 5);
  EXPECT_GE(after - before, 1);
  const double sent = screen_test::NowSeconds();
  display_->Type(*window, "1");
  const Outcome end = viewer->Wait(10);
  EXPECT_TRUE(end.finished);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_LT(screen_test::NowSeconds() - sent, 4.0);  // the ~190 frames left take 7.6 s at 40 ms
}

// The frame wait sleeps in the message wait: two seconds of a slow animation take a small part
// of the processor.
TEST_F(WindowsWindow, WaitingBetweenFramesLeavesTheProcessorIdle) {
  const SelfViewingProgram program(screen_test::NumberedFramesAnimation(20, 100), kViewerStub, ".exe");
  const Outcome end = RunWine({program.Path(), "/L1"}, 20);
  ASSERT_TRUE(end.finished);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_GT(end.wallSeconds, 1.9);
  EXPECT_LT(end.cpuSeconds, 0.25 * end.wallSeconds);
  std::printf("20 frames at 100 ms: wall %.2f s, processor %.3f s\n", end.wallSeconds, end.cpuSeconds);
}

// Full screen, Alt+Enter gives a window of three quarters of the screen's height in its middle,
// with the picture filling it; Alt+Enter again covers the screen.
TEST_F(WindowsWindow, AltEnterSwitchesBetweenFullScreenAndAWindow) {
  const SelfViewingProgram program(LongAnimation(), kViewerStub, ".exe");
  const auto viewer = StartWine({program.Path()});
  const auto window = display_->FindWindow(10);
  ASSERT_TRUE(window);
  const auto full = display_->Geometry(*window);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->width, kScreenWidth);
  EXPECT_EQ(full->height, kScreenHeight);

  display_->Type(*window, "alt+Return");
  std::optional<screen_test::WindowGeometry> windowed;
  for (int i = 0; i < 100 && (!windowed || windowed->width == kScreenWidth); ++i) {
    screen_test::SleepSeconds(0.05);
    windowed = display_->Geometry(*window);
  }
  ASSERT_TRUE(windowed);
  // The client area is 540 x 720; the window's frame (drawn by Wine without a window manager)
  // adds a little.
  constexpr int kClientHeight = kScreenHeight * 3 / 4;
  EXPECT_GE(windowed->height, kClientHeight);
  EXPECT_LE(windowed->height, kClientHeight + 48);
  EXPECT_GE(windowed->width, kClientHeight * 4 / 3);
  EXPECT_LE(windowed->width, kClientHeight * 4 / 3 + 16);
  EXPECT_NEAR(windowed->x + windowed->width / 2, kScreenWidth / 2, 8);
  EXPECT_NEAR(windowed->y + windowed->height / 2, kScreenHeight / 2, 24);
  // The picture fills the client area: a frame's colour in its middle and near its lower
  // corners, none on the screen outside the window.
  const int bottom = windowed->y + windowed->height - 12;
  const Screenshot shot = display_->ShootWhen(
      [&](const Screenshot& s) { return screen_test::FrameShowing(s.At(windowed->x + 12, bottom)) >= 0; }, 5);
  EXPECT_GE(screen_test::FrameShowing(shot.At(kScreenWidth / 2, kScreenHeight / 2)), 0);
  EXPECT_GE(screen_test::FrameShowing(shot.At(windowed->x + 12, bottom)), 0);
  EXPECT_GE(screen_test::FrameShowing(shot.At(windowed->x + windowed->width - 12, bottom)), 0);
  EXPECT_LT(screen_test::FrameShowing(shot.At(windowed->x - 8, kScreenHeight / 2)), 0);
  EXPECT_LT(screen_test::FrameShowing(shot.At(kScreenWidth / 2, windowed->y + windowed->height + 8)), 0);

  display_->Type(*window, "alt+Return");
  std::optional<screen_test::WindowGeometry> again;
  for (int i = 0; i < 100 && (!again || again->width != kScreenWidth); ++i) {
    screen_test::SleepSeconds(0.05);
    again = display_->Geometry(*window);
  }
  ASSERT_TRUE(again);
  EXPECT_EQ(again->width, kScreenWidth);
  display_->Type(*window, "Escape");
  EXPECT_EQ(viewer->Wait(10).exitCode, 0);
}

// `start` gives a console program a console of its own, as a double-click does.
std::vector<std::string> DoubleClick(const std::string& program, std::vector<std::string> parameters) {
  std::vector<std::string> arguments{"start", "/wait", "/unix", program};
  arguments.insert(arguments.end(), parameters.begin(), parameters.end());
  return arguments;
}

TEST_F(WindowsWindow, DoubleClickedTheErrorComesInAMessageBox) {
  const auto viewer = StartWine(DoubleClick(kViewerStub, {}));
  // The box bears the program's file name; the console Wine makes for the program shows for a
  // moment before the program hides it, under another title.
  const auto box = display_->FindWindow(30, "^anivu\\.exe$");
  ASSERT_TRUE(box);
  const auto geometry = display_->Geometry(*box);
  ASSERT_TRUE(geometry);
  // Its width follows the line, which names the program by its whole path.
  EXPECT_LT(geometry->height, kScreenHeight / 2) << "a message box, not the viewer's window";
  EXPECT_LT(geometry->width, kScreenWidth) << "a message box, not the viewer's window";
  EXPECT_TRUE(viewer->Running()) << "the program waits for the message box";
  display_->Type(*box, "Return");
  const Outcome end = viewer->Wait(20);
  EXPECT_TRUE(end.finished);
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_EQ(end.output, "") << "no line on a console";
}

TEST_F(WindowsWindow, DoubleClickedANormalEndShowsNoTimerLine) {
  const SelfViewingProgram program(screen_test::NumberedFramesAnimation(3, 10), kViewerStub, ".exe");
  const Outcome end = RunWine(DoubleClick(program.Path(), {"/L1", "/T"}), 20);
  EXPECT_TRUE(end.finished) << "no message box held the program";
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(end.output, "");
}

}  // namespace
}  // namespace windows_test
