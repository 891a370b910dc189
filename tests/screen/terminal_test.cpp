// The viewer in a terminal (tmux) with no graphical display: the picture in coloured cells,
// Esc and Ctrl+C, and the terminal given back as it was on every way out; and the one error
// line when there is neither a display nor a terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "animations.h"
#include "process_support.h"

namespace screen_test {
namespace {

constexpr int kColumns = 100;
constexpr int kRows = 30;

// One tmux server of its own, one pane running the viewer; after the viewer the pane records
// its exit code and the terminal's modes.
class TerminalSession {
 public:
  TerminalSession(const std::string& program, const std::string& arguments, const std::string& environment)
      : dir_(testing::TempDir() + "/screen_tmux_" + std::to_string(::getpid()) + "_" +
             std::to_string(++serial_)),
        socket_("anivu_screen_" + std::to_string(::getpid()) + "_" + std::to_string(serial_)) {
    std::filesystem::create_directories(dir_);
    const std::string script =
        "while [ ! -e " + dir_ + "/go ]; do sleep 0.02; done; env -u DISPLAY -u WAYLAND_DISPLAY " +
        environment + " '" + program + "' " + arguments + "; echo rc=\\$? > " + dir_ + "/rc.tmp; stty -a > " +
        dir_ + "/stty; mv " + dir_ + "/rc.tmp " + dir_ + "/rc; sleep 60";
    Tmux("new-session -d -x " + std::to_string(kColumns) + " -y " + std::to_string(kRows) + " \"" + script +
         "\"");
    Tmux("pipe-pane -o 'cat > " + dir_ + "/output'");
    Shell("touch " + dir_ + "/go");
  }
  ~TerminalSession() {
    Tmux("kill-server");
    std::filesystem::remove_all(dir_);
  }

  std::string Capture(bool escapes) { return Tmux(std::string("capture-pane -p") + (escapes ? " -e" : "")); }
  void Send(const std::string& keys) { Tmux("send-keys " + keys); }
  // The viewer's exit code once it has ended, or -1 after `seconds`.
  int ExitCode(double seconds) {
    const double end = NowSeconds() + seconds;
    while (!std::filesystem::exists(dir_ + "/rc") && NowSeconds() < end) SleepSeconds(0.02);
    const std::string rc = ReadText(dir_ + "/rc");
    return rc.rfind("rc=", 0) == 0 ? std::stoi(rc.substr(3)) : -1;
  }
  void Resize(int columns, int rows) {
    Tmux("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }
  std::string TerminalModes() { return ReadText(dir_ + "/stty"); }
  std::string Output() { return ReadText(dir_ + "/output"); }
  // The pane once `text` shows in it (with escapes), or as it is after `seconds`.
  std::string CaptureShowing(const std::string& text, double seconds) {
    const double end = NowSeconds() + seconds;
    std::string pane;
    do {
      pane = Capture(true);
      if (pane.find(text) != std::string::npos) break;
      SleepSeconds(0.05);
    } while (NowSeconds() < end);
    return pane;
  }

 private:
  std::string Tmux(const std::string& command) {
    return Shell("tmux -L " + socket_ + " -f /dev/null " + command + " 2>/dev/null");
  }
  static inline int serial_ = 0;
  std::string dir_;
  std::string socket_;
};

// `stty -a` lists each mode as a word of its own, "-mode" when it is off.
bool HasMode(const std::string& modes, const std::string& mode) {
  std::istringstream words(modes);
  for (std::string word; words >> word;) {
    if (word == mode) return true;
  }
  return false;
}

// A line "timer=" and a number, as the pane shows it.
bool ShowsTimerLine(const std::string& pane) {
  std::istringstream lines(pane);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("timer=", 0) == 0 && line.size() > 6 &&
        line.find_first_not_of("0123456789", 6) == std::string::npos) {
      return true;
    }
  }
  return false;
}

void ExpectTerminalGivenBack(TerminalSession& session) {
  const std::string modes = session.TerminalModes();
  EXPECT_TRUE(HasMode(modes, "icanon")) << modes;
  EXPECT_TRUE(HasMode(modes, "echo")) << modes;
  EXPECT_TRUE(HasMode(modes, "isig")) << modes;
  const std::string output = session.Output();
  const std::size_t hidden = output.rfind("\x1B[?25l");
  const std::size_t shown = output.rfind("\x1B[?25h");
  ASSERT_NE(hidden, std::string::npos) << "cursor hidden while playing";
  EXPECT_NE(shown, std::string::npos) << "cursor shown again";
  EXPECT_GT(shown, hidden);
  EXPECT_GT(output.rfind("\x1B[?1049l"), output.rfind("\x1B[?1049h")) << "alternate screen left";
  EXPECT_NE(output.rfind("\x1B[?1049h"), std::string::npos) << "alternate screen used";
}

std::string Sgr(const char* kind, std::uint32_t rgb) {
  return std::string("\x1B[") + kind + ";2;" + std::to_string(rgb >> 16) + ";" +
         std::to_string(rgb >> 8 & 0xFF) + ";" + std::to_string(rgb & 0xFF) + "m";
}

class Terminal : public testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = MissingTool({"tmux"});
    if (!missing.empty()) GTEST_SKIP() << missing << " is not installed (scripts/setup installs it)";
  }
};

// The pane is 100 x 30 cells, 100 x 60 half cells: the picture takes 80 x 60 from column 10, a
// half cell for 4 x 3.3 pixels. Every cell wholly inside one 8 x 8 cell of the picture shows
// that cell's colour in its upper or lower half.
TEST_F(Terminal, PlaysInColouredCellsAndEscGivesTheTerminalBack) {
  const SelfViewingProgram program(CellPictureAnimation(320, 200, 8));
  TerminalSession session(program.Path(), "/T", "-u SDL_VIDEODRIVER");
  const std::string pane = session.CaptureShowing(Sgr("48", CellColour(8, 1, 0)), 5);
  for (const auto& [column, row] : {std::pair{0, 0}, {2, 0}, {39, 0}, {20, 12}, {0, 24}, {39, 24}}) {
    const std::uint32_t colour = CellColour(8, column, row);
    const bool shown = pane.find(Sgr("48", colour)) != std::string::npos ||
                       pane.find(Sgr("38", colour)) != std::string::npos;
    EXPECT_TRUE(shown) << "cell " << column << "," << row;
  }
  EXPECT_NE(pane.find("\xE2\x96\x80"), std::string::npos) << "upper half blocks";

  session.Send("Escape");
  EXPECT_EQ(session.ExitCode(5), 0);
  ExpectTerminalGivenBack(session);
  EXPECT_TRUE(ShowsTimerLine(session.Capture(false))) << session.Capture(false);
}

// A still picture writes nothing more until the terminal's size changes; then it is drawn anew,
// every row of the new size from its first column and none below.
TEST_F(Terminal, ResizeDrawsThePictureAnewForTheNewSize) {
  const SelfViewingProgram program(CellPictureAnimation(320, 200, 8));
  TerminalSession session(program.Path(), "", "-u SDL_VIDEODRIVER");
  session.CaptureShowing(Sgr("48", CellColour(8, 1, 0)), 5);
  SleepSeconds(0.2);
  const std::size_t before = session.Output().size();
  SleepSeconds(0.3);
  EXPECT_EQ(session.Output().size(), before) << "nothing changed, nothing written";
  session.Resize(60, 20);
  std::string redraw;
  const double end = NowSeconds() + 5;
  while (redraw.find("\x1B[20;1H") == std::string::npos && NowSeconds() < end) {
    SleepSeconds(0.05);
    redraw = session.Output().substr(before);
  }
  for (int row = 1; row <= 20; ++row) {
    EXPECT_NE(redraw.find("\x1B[" + std::to_string(row) + ";1H"), std::string::npos) << "row " << row;
  }
  EXPECT_EQ(redraw.find("\x1B[21;"), std::string::npos);
  EXPECT_NE(redraw.find(Sgr("48", CellColour(8, 1, 0)).substr(2)), std::string::npos);
  session.Send("Escape");
  EXPECT_EQ(session.ExitCode(5), 0);
}

TEST_F(Terminal, CtrlCEndsWith255WithTheTerminalGivenBack) {
  const SelfViewingProgram program(NumberedFramesAnimation(20, 50));
  TerminalSession session(program.Path(), "/T", "-u SDL_VIDEODRIVER");
  session.CaptureShowing("48;2;", 5);
  session.Send("C-c");
  EXPECT_EQ(session.ExitCode(5), 255);
  ExpectTerminalGivenBack(session);
  EXPECT_EQ(session.Capture(false).find("timer="), std::string::npos);
}

// A frame wait of 20 s ends at once for Esc and for Ctrl+C.
TEST_F(Terminal, LongFrameWaitEndsAtOnceForEscAndCtrlC) {
  const SelfViewingProgram program(NumberedFramesAnimation(20, 50));
  for (const char* key : {"Escape", "C-c"}) {
    SCOPED_TRACE(key);
    TerminalSession session(program.Path(), "/S20000", "-u SDL_VIDEODRIVER");
    session.CaptureShowing("48;2;", 5);
    SleepSeconds(0.3);
    const double sent = NowSeconds();
    session.Send(key);
    EXPECT_EQ(session.ExitCode(3), std::string(key) == "C-c" ? 255 : 0);
    EXPECT_LT(NowSeconds() - sent, 2.0);
    ExpectTerminalGivenBack(session);
  }
}

// The frame-header report of a bad second frame comes after the text-mode switch, so it is
// written to the terminal given back, not into the picture.
TEST_F(Terminal, ErrorReportDuringPlaybackFollowsTheTerminalGivenBack) {
  flicwriter::Flic flic;
  flic.width = 320;
  flic.height = 200;
  flic.speed = 20;
  flicwriter::Frame first;
  first.chunks.push_back(flicwriter::Black());
  flicwriter::Frame bad;
  bad.magic = 0x1234;
  flic.records = {first, bad, flicwriter::Frame{}};
  const SelfViewingProgram program(flicwriter::Serialize(flic));
  TerminalSession session(program.Path(), "", "-u SDL_VIDEODRIVER");
  EXPECT_EQ(session.ExitCode(5), 1);
  ExpectTerminalGivenBack(session);
  const std::string output = session.Output();
  const std::size_t report = output.find("ERROR: Magic Number for frame 1");
  ASSERT_NE(report, std::string::npos) << output;
  EXPECT_GT(report, output.rfind("\x1B[?1049l"));
  EXPECT_NE(session.Capture(false).find("ERROR: Magic Number for frame 1"), std::string::npos);
}

TEST_F(Terminal, DummyVideoDriverPlaysWithNothingDrawn) {
  const SelfViewingProgram program(NumberedFramesAnimation(10, 20));
  TerminalSession session(program.Path(), "/L1 /T", "SDL_VIDEODRIVER=dummy");
  EXPECT_EQ(session.ExitCode(5), 0);
  const std::string output = session.Output();
  EXPECT_EQ(output.find("\x1B[?1049h"), std::string::npos);
  EXPECT_EQ(output.find(";2;"), std::string::npos);
  EXPECT_NE(output.find("timer="), std::string::npos);
}

// SDL2 is loaded only for a window: where a display is named but the library cannot be loaded
// (here an empty file takes its name), the picture goes to the terminal.
TEST_F(Terminal, DisplayWithoutLoadableSdlPlaysInTheTerminal) {
  const std::string libraries = testing::TempDir() + "/no_sdl_" + std::to_string(::getpid());
  std::filesystem::create_directories(libraries);
  std::ofstream(libraries + "/libSDL2-2.0.so.0").close();
  const SelfViewingProgram program(CellPictureAnimation(320, 200, 8));
  TerminalSession session(program.Path(), "/T", "-u SDL_VIDEODRIVER DISPLAY=:0 LD_LIBRARY_PATH=" + libraries);
  const std::string pane = session.CaptureShowing(Sgr("48", CellColour(8, 1, 0)), 5);
  EXPECT_NE(pane.find(Sgr("48", CellColour(8, 1, 0))), std::string::npos) << pane;
  session.Send("Escape");
  EXPECT_EQ(session.ExitCode(5), 0);
  ExpectTerminalGivenBack(session);
  std::filesystem::remove_all(libraries);
}

TEST(NoScreen, WithoutDisplayOrTerminalOneErrorLineAndExitCodeOne) {
  const SelfViewingProgram program(NumberedFramesAnimation(10, 20));
  Child viewer(
      program.Path(), {"/T"},
      {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}});
  const Outcome end = viewer.Wait(5);
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_EQ(end.output, "Error: no graphical display and no terminal to show the animation on.\n");
}

// Sanitizer builds pass over leaks inside the system libraries SDL loads while it looks for a display.
const std::string kLsanOptions =
    "suppressions=" ANIPAK_SOURCE_DIR "/tests/screen/lsan_suppressions.txt:print_suppressions=0";

// A display name no X server answers to: SDL would fall back to a driver that shows nothing.
std::string StaleDisplay() {
  for (int n = 77;; ++n) {
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) return ":" + std::to_string(n);
  }
}

// A stale DISPLAY is no display: without a terminal, the one error line (not an invisible run
// no key can stop), and in a terminal the picture goes there.
TEST(StaleDisplay, IsNoDisplay) {
  const SelfViewingProgram program(NumberedFramesAnimation(10, 20));
  Child viewer(program.Path(), {"/T"},
               {{"DISPLAY", StaleDisplay()},
                {"WAYLAND_DISPLAY", std::nullopt},
                {"SDL_VIDEODRIVER", std::nullopt},
                {"LSAN_OPTIONS", kLsanOptions}});
  const Outcome end = viewer.Wait(5);
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_EQ(end.output, "Error: no graphical display and no terminal to show the animation on.\n");
}

TEST_F(Terminal, StaleDisplayPlaysInTheTerminal) {
  const SelfViewingProgram program(CellPictureAnimation(320, 200, 8));
  TerminalSession session(
      program.Path(), "/T",
      "-u SDL_VIDEODRIVER -u WAYLAND_DISPLAY LSAN_OPTIONS=" + kLsanOptions + " DISPLAY=" + StaleDisplay());
  const std::string pane = session.CaptureShowing(Sgr("48", CellColour(8, 1, 0)), 5);
  EXPECT_NE(pane.find(Sgr("48", CellColour(8, 1, 0))), std::string::npos) << pane;
  session.Send("Escape");
  EXPECT_EQ(session.ExitCode(5), 0);
  ExpectTerminalGivenBack(session);
}

// Asked for by name, SDL's offscreen driver plays with no picture, as the dummy one does. (Its
// graphics libraries are unloaded at the end with blocks they never free, which a sanitizer
// build cannot tell from a leak of its own: leak checking is off for this run.)
TEST(StaleDisplay, OffscreenDriverAskedForPlays) {
  const SelfViewingProgram program(NumberedFramesAnimation(5, 20));
  Child viewer(program.Path(), {"/L1", "/T"},
               {{"DISPLAY", std::nullopt},
                {"WAYLAND_DISPLAY", std::nullopt},
                {"SDL_VIDEODRIVER", "offscreen"},
                {"ASAN_OPTIONS", "detect_leaks=0"}});
  const Outcome end = viewer.Wait(10);
  EXPECT_EQ(end.exitCode, 0) << end.output;
  EXPECT_EQ(end.output.rfind("timer=", 0), 0u) << end.output;
}

}  // namespace
}  // namespace screen_test
