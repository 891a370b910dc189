// The whole start-up on the headless machine: options before buffers, buffers before playback.
#include "viewer/run_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anipak_version.h"
#include "startup_support.h"

namespace {

using startup_test::ScratchFile;

// Searching backwards from position 0 can match at the very start alone, so a prefix found further
// on does not count.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// A self-viewing program in miniature: 64 filler bytes as the program, then a FLIC of one black
// frame and an empty second record standing where the ring frame goes.
flicwriter::Bytes TinyAnimation() {
  flicwriter::Flic flic;
  flic.magic = 0xAF11;
  flic.width = 320;
  flic.height = 200;
  flic.speed = 1;
  flicwriter::Frame first;
  first.chunks.push_back(flicwriter::Black());
  flic.records = {first, flicwriter::Frame{}};
  return flicwriter::SelfViewing(flicwriter::Bytes(64, 0x90), flicwriter::Serialize(flic));
}

// With no heap at all, taking a buffer first would end the run with an error such as 203 instead
// of 1, so the exit code shows the order.
TEST(RunViewer, IllegalParameterEndsBeforeAnyBufferIsTaken) {
  machine::HeadlessMachine machine;
  machine.SetHeapBytes(0);
  machine.SetParams({"/X"});
  EXPECT_EQ(machine.Run([](machine::Machine& m) { RunViewer(m, kAnipakVersion); }), 1);
  EXPECT_EQ(machine.ConsoleLines(), std::vector<std::string>{"Illegal parameter: /X"});
}

// The own file's path names a file the test never creates, so the memory error must come before
// that file is needed. What follows "at" in the message is left unchecked.
TEST(RunViewer, HeapTooSmallForTheFrameBufferIsRunTimeError203) {
  machine::HeadlessMachine machine;
  machine.SetHeapBytes(32000 + 2000);
  machine.SetOwnFile(testing::TempDir() + "/never_opened");
  EXPECT_EQ(machine.Run([](machine::Machine& m) { RunViewer(m, kAnipakVersion); }), 203);
  ASSERT_EQ(machine.ConsoleLines().size(), 1u);
  EXPECT_TRUE(StartsWith(machine.ConsoleLines()[0], "Runtime error 203 at ")) << machine.ConsoleLines()[0];
}

// 2000 zero bytes stand for a viewer with nothing appended, and no parameter names a file to play
// instead.
TEST(RunViewer, OwnFileWithoutAnimationEndsWithOne) {
  const ScratchFile own("bare_viewer.bin", flicwriter::Bytes(2000, 0));
  machine::HeadlessMachine machine;
  machine.SetOwnFile(own.Path());
  EXPECT_EQ(machine.Run([](machine::Machine& m) { RunViewer(m, kAnipakVersion); }), 1);
  EXPECT_EQ(machine.ConsoleLines(),
            std::vector<std::string>{"Error: " + own.Path() +
                                     ": no animation is attached (anivu FILE plays a FLIC; anipak FILE makes "
                                     "a program)."});
}

// The loop limit lets the run end without a key press, and the empty console shows that the
// lower-case /q was accepted, since an illegal parameter would print a line.
TEST(RunViewer, PlaysOnceWithLoopLimitOneAndEndsWithZero) {
  const ScratchFile own("tiny.bin", TinyAnimation());
  machine::HeadlessMachine machine;
  machine.SetOwnFile(own.Path());
  machine.SetParams({"/L1", "/q"});
  EXPECT_EQ(machine.Run([](machine::Machine& m) { RunViewer(m, kAnipakVersion); }), 0);
  EXPECT_TRUE(machine.ConsoleLines().empty());
}

}  // namespace
