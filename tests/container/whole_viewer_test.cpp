// The whole viewer through its entry on the headless machine: playback ends, reports and exit
// codes as a user sees them.
#include <gtest/gtest.h>

#include "anipak_version.h"
#include "loop_support.h"
#include "viewer/run_viewer.h"

namespace {

using loop_test::kViewerBytes;
using loop_test::MarkedFlic;
using loop_test::ScratchFile;

int RunWholeViewer(machine::HeadlessMachine& machine, const flicwriter::Flic& flic,
                   std::vector<std::string> params) {
  const ScratchFile own(
      flicwriter::SelfViewing(flicwriter::Bytes(kViewerBytes, 0x90), flicwriter::Serialize(flic)));
  machine.SetOwnFile(own.Path());
  machine.SetParams(std::move(params));
  return machine.Run([](machine::Machine& m) { RunViewer(m, kAnipakVersion); });
}

TEST(WholeViewer, TwoPassesAtTheAnimationsSpeedEndWithTheTimerLine) {
  machine::HeadlessMachine machine;
  machine.SetClockStep(0);
  EXPECT_EQ(RunWholeViewer(machine, MarkedFlic(0xAF12, 4, 40), {"/L2", "/T"}), 0);
  // Seven frames (0..3, then 1..3), each followed by a wait of 40 ms.
  EXPECT_EQ(machine.KeyTests(), 7u);
  EXPECT_EQ(machine.ConsoleLines(), std::vector<std::string>{"timer=280"});
  EXPECT_EQ(machine.Card().Kind(), machine::ScreenKind::Text);
}

TEST(WholeViewer, EscEndsAnEndlessPlaybackWithExitCodeZero) {
  machine::HeadlessMachine machine;
  machine.QueueKeys("\x1b", 25);
  EXPECT_EQ(RunWholeViewer(machine, MarkedFlic(0xAF11, 3, 1), {}), 0);
  EXPECT_EQ(machine.KeyTests(), 26u);  // the frame end that read Esc tests once more
  EXPECT_TRUE(machine.ConsoleLines().empty());
}

TEST(WholeViewer, BadFrameMagicEndsWithTheReportAndExitCodeOne) {
  flicwriter::Flic flic = MarkedFlic(0xAF12, 3);
  flic.records[1].magic = 0xBEEF;
  machine::HeadlessMachine machine;
  EXPECT_EQ(RunWholeViewer(machine, flic, {"/T"}), 1);
  ASSERT_EQ(machine.ConsoleLines().size(), 5u);
  EXPECT_EQ(machine.ConsoleLines()[0],
            "ERROR: Magic Number for frame 1 (of 2) header is not $f1fa, but $BEEF.");
  EXPECT_EQ(machine.KeyTests(), 1u);
}

}  // namespace
