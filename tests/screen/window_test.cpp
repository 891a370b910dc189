// The viewer's window on a virtual X display: the picture it shows, the keys typed into it,
// closing it, full screen and windowed, and the processor time it takes while it plays.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "animations.h"
#include "cell_picture.h"
#include "process_support.h"
#include "tests/support/scratch_dir.h"
#include "x_display.h"

namespace screen_test {
namespace {

using testsupport::ScratchFile;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;

class Window : public testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = MissingTool({"Xvfb", "xdotool", "import"});
    if (!missing.empty()) GTEST_SKIP() << missing << " is not installed (scripts/setup installs it)";
    display_ = std::make_unique<VirtualDisplay>(kScreenWidth, kScreenHeight);
    if (display_->Name().empty()) GTEST_SKIP() << "Xvfb did not start";
  }

  // Sanitizer builds pass over leaks inside the system libraries the window uses.
  EnvChanges Env(bool windowed = false) const {
    EnvChanges env{{"DISPLAY", display_->Name()},
                   {"WAYLAND_DISPLAY", std::nullopt},
                   {"SDL_VIDEODRIVER", std::nullopt},
                   {"LSAN_OPTIONS", "suppressions=" ANIPAK_SOURCE_DIR
                                    "/tests/screen/lsan_suppressions.txt:print_suppressions=0"}};
    env["ANIVU_WINDOW"] = windowed ? std::optional<std::string>("1") : std::nullopt;
    return env;
  }

  int FrameOnScreen() const {
    const auto shot = display_->Shoot();
    return shot ? FrameShowing(shot->At(kScreenWidth / 2, kScreenHeight / 2)) : -1;
  }

  std::unique_ptr<VirtualDisplay> display_;
};

class WindowPicture : public Window, public testing::WithParamInterface<PictureCase> {};

// Only scaling may change what is seen: every cell in its colour at the 4:3 fit, black bars.
TEST_P(WindowPicture, ShowsThePictureScaledToFourByThreeBetweenBlackBars) {
  const PictureCase c = GetParam();
  const SelfViewingProgram program(CellPictureAnimation(c.width, c.height, c.depth));
  Child viewer(program.Path(), {}, Env());
  const auto window = display_->FindWindow(5);
  ASSERT_TRUE(window) << viewer.Wait(0).output;
  ExpectCellPicture(display_->ShootWhen([&](const Screenshot& s) { return ShowsLastCell(s, c); }, 5), c);
  display_->Type(*window, "Escape");
  EXPECT_EQ(viewer.Wait(5).exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, WindowPicture,
                         testing::Values(PictureCase{320, 200, 8, 8}, PictureCase{640, 480, 8, 8},
                                         PictureCase{640, 480, 16, 15}, PictureCase{320, 200, 24, 24}),
                         PictureCaseName);

// The window names the animation by its file's name: the program's, or the FLIC's that the bare
// viewer plays.
TEST_F(Window, TitleIsTheAnimationsFileName) {
  const SelfViewingProgram program(NumberedFramesAnimation(20, 50));
  const ScratchFile flic("preview.flc", NumberedFramesAnimation(20, 50));
  const std::pair<std::string, std::vector<std::string>> runs[] = {{program.Path(), {}},
                                                                   {ANIPAK_BIN_DIR "/anivu", {flic.Path()}}};
  for (const auto& [path, parameters] : runs) {
    Child viewer(path, parameters, Env());
    const auto window = display_->FindWindow(5);
    ASSERT_TRUE(window) << path;
    const std::string file = parameters.empty() ? path : parameters[0];
    EXPECT_EQ(display_->Title(*window), std::filesystem::path(file).filename().string());
    display_->Type(*window, "Escape");
    EXPECT_EQ(viewer.Wait(5).exitCode, 0);
  }
}

// Started with no terminal and no file or pipe for its output (as from a desktop entry), the
// viewer also shows an error's line in SDL's message box, titled by the program's name, and ends
// once it is closed; with its output read, no box comes.
TEST_F(Window, StartedWithNoTerminalAnErrorAlsoComesInAMessageBox) {
  if (!MissingTool({"xwininfo"}).empty()) GTEST_SKIP() << "xwininfo is not installed";
  const ScratchFile notes("notes.flc", flicwriter::Bytes(300, 'x'));
  const std::string viewer = ANIPAK_BIN_DIR "/anivu";
  Child read(viewer, {notes.Path()}, Env());
  const Outcome shown = read.Wait(5);
  EXPECT_EQ(shown.exitCode, 1);
  EXPECT_EQ(shown.output, "Error: " + notes.Path() + " is not a FLIC animation.\n");
  Child unread("/bin/sh", {"-c", "exec \"$0\" \"$1\" </dev/null >/dev/null 2>&1", viewer, notes.Path()},
               Env());
  const auto box = display_->FindWindowInTree(10, "anivu");
  ASSERT_TRUE(box) << unread.Wait(0).exitCode;
  EXPECT_TRUE(unread.Running()) << "the program waits for the box";
  display_->Type(*box, "Return");
  EXPECT_EQ(unread.Wait(5).exitCode, 1);
}

TEST_F(Window, EscEndsWithExitCodeZeroAndTheTimerLine) {
  const SelfViewingProgram program(NumberedFramesAnimation(20, 50));
  Child viewer(program.Path(), {"/T"}, Env());
  const auto window = display_->FindWindow(5);
  ASSERT_TRUE(window);
  display_->Type(*window, "Escape");
  const Outcome end = viewer.Wait(5);
  EXPECT_TRUE(end.finished);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(end.output.rfind("timer=", 0), 0u) << end.output;
  EXPECT_EQ(end.output.find('\n'), end.output.size() - 1) << end.output;
}

// At 500 ms a frame ("9") about three frames go by in 1.5 s, against 37 at the animation's own
// 40 ms; after "1" the remaining ~185 frames of the single pass go by at full speed.
TEST_F(Window, NineSlowsThePlaybackAndOneLetsItRunAtFullSpeed) {
  const SelfViewingProgram program(NumberedFramesAnimation(200, 40));
  Child viewer(program.Path(), {"/L1", "/T"}, Env());
  const auto window = display_->FindWindow(5);
  ASSERT_TRUE(window);
  display_->Type(*window, "9");
  SleepSeconds(0.7);
  const int before = FrameOnScreen();
  SleepSeconds(1.5);
  const int after = FrameOnScreen();
  ASSERT_GE(before, 0);
  ASSERT_GE(after, before);
  EXPECT_LE(after - before, 5);
  EXPECT_GE(after - before, 1);

  const double sent = NowSeconds();
  display_->Type(*window, "1");
  const Outcome end = viewer.Wait(10);
  EXPECT_TRUE(end.finished);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_LT(NowSeconds() - sent, 4.0);  // the ~185 frames left take 7.4 s at 40 ms, 92 s at 500 ms
  EXPECT_EQ(end.output.rfind("timer=", 0), 0u) << end.output;
}

TEST_F(Window, ClosingTheWindowEndsThePlaybackLikeEsc) {
  const SelfViewingProgram program(NumberedFramesAnimation(20, 50));
  Child viewer(program.Path(), {"/T"}, Env());
  const auto window = display_->FindWindow(5);
  ASSERT_TRUE(window);
  ASSERT_TRUE(display_->RequestClose(*window));
  const Outcome end = viewer.Wait(5);
  EXPECT_TRUE(end.finished);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(end.output.rfind("timer=", 0), 0u) << end.output;
}

TEST_F(Window, CtrlCInTheWindowEndsWithExitCode255) {
  const SelfViewingProgram program(NumberedFramesAnimation(20, 50));
  Child viewer(program.Path(), {"/T"}, Env());
  const auto window = display_->FindWindow(5);
  ASSERT_TRUE(window);
  display_->Type(*window, "ctrl+c");
  const Outcome end = viewer.Wait(5);
  EXPECT_TRUE(end.finished);
  EXPECT_EQ(end.exitCode, 255);
  EXPECT_EQ(end.output, "");
}

TEST_F(Window, InterruptSignalEndsWithExitCode255AtTheNextKeyRead) {
  const SelfViewingProgram program(NumberedFramesAnimation(20, 50));
  Child viewer(program.Path(), {"/T"}, Env());
  ASSERT_TRUE(display_->FindWindow(5));
  ::kill(viewer.Pid(), SIGINT);
  const Outcome end = viewer.Wait(5);
  EXPECT_TRUE(end.finished);
  EXPECT_EQ(end.exitCode, 255);
}

// A frame wait of 20 s ends at once for Esc, the window's close and Ctrl+C (SIGINT).
TEST_F(Window, LongFrameWaitEndsAtOnceForEscCloseAndInterrupt) {
  const SelfViewingProgram program(NumberedFramesAnimation(20, 50));
  for (const char* way : {"Escape", "close", "SIGINT"}) {
    SCOPED_TRACE(way);
    Child viewer(program.Path(), {"/S20000"}, Env());
    const auto window = display_->FindWindow(5);
    ASSERT_TRUE(window);
    SleepSeconds(0.3);
    const std::string how = way;
    if (how == "Escape") display_->Type(*window, "Escape");
    if (how == "close") {
      ASSERT_TRUE(display_->RequestClose(*window));
    }
    if (how == "SIGINT") ::kill(viewer.Pid(), SIGINT);
    const Outcome end = viewer.Wait(3);
    EXPECT_TRUE(end.finished);
    EXPECT_EQ(end.exitCode, how == "SIGINT" ? 255 : 0);
    EXPECT_LT(end.wallSeconds, 3.5);
  }
}

// ANIVU_WINDOW=1 starts in a 4:3 window three quarters of the screen's height; Alt+Enter goes
// to full screen and back.
TEST_F(Window, AltEnterSwitchesBetweenAWindowAndFullScreen) {
  const SelfViewingProgram program(NumberedFramesAnimation(20, 50));
  Child viewer(program.Path(), {}, Env(true));
  const auto window = display_->FindWindow(5);
  ASSERT_TRUE(window);
  const auto sizeIs = [&](int width, int height) {
    const double end = NowSeconds() + 3;
    for (;;) {
      const auto g = display_->Geometry(*window);
      if (g && g->width == width && g->height == height) return true;
      if (NowSeconds() > end) return false;
      SleepSeconds(0.05);
    }
  };
  EXPECT_TRUE(sizeIs(720, 540));
  display_->Type(*window, "alt+Return");
  EXPECT_TRUE(sizeIs(kScreenWidth, kScreenHeight));
  display_->Type(*window, "alt+Return");
  EXPECT_TRUE(sizeIs(720, 540));
  display_->Type(*window, "Escape");
  EXPECT_EQ(viewer.Wait(5).exitCode, 0);
}

// A 640x480 animation at 72 ms a frame, shown for about 5 s.
TEST_F(Window, PlayingInTheWindowLeavesTheProcessorMostlyIdle) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "processor time is measured in builds without sanitizers";
#endif
  const SelfViewingProgram program(MovingAnimation(640, 480, 10, 72));
  Child viewer(program.Path(), {"/L7", "/T"}, Env());
  const Outcome end = viewer.Wait(15);
  ASSERT_TRUE(end.finished);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_GE(end.wallSeconds, 4.5);
  EXPECT_LT(end.cpuSeconds, 0.2 * end.wallSeconds);
  std::printf("640x480 at 72 ms: wall %.2f s, processor %.3f s (%.1f%%)\n", end.wallSeconds, end.cpuSeconds,
              100 * end.cpuSeconds / end.wallSeconds);
}

}  // namespace
}  // namespace screen_test
