/*
 * Drives the keyboard of a headless machine through keys queued at once, keys due at a given key
 * test and keys due at a clock time. The tests queue keys, poll KeyPressed and take them with
 * ReadKey, so the number of polls and the simulated clock decide what is seen. The last case runs
 * whole programs to show how a pending Ctrl-Break ends one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace machine {
namespace {

std::vector<int> Drain(Machine& m) {
  std::vector<int> keys;
  while (m.KeyPressed()) keys.push_back(m.ReadKey());
  return keys;
}

TEST(Keyboard, QueuedKeysArriveInOrderIncludingExtendedOnes) {
  HeadlessMachine m;
  // The explicit lengths keep the zero byte: an extended key arrives as 0 followed by its scan
  // code, and a plain C string would end before it.
  m.QueueKeys(std::string("5\x1B", 2) + std::string("\0\x30", 2));
  EXPECT_EQ(Drain(m), (std::vector<int>{'5', 0x1B, 0, 0x30}));
}

TEST(Keyboard, KeysScheduledByPollWaitForThatTest) {
  HeadlessMachine m;
  m.QueueKeys("a", 3);
  EXPECT_FALSE(m.KeyPressed());
  EXPECT_FALSE(m.KeyPressed());
  EXPECT_TRUE(m.KeyPressed()) << "the third test";
  EXPECT_EQ(m.ReadKey(), 'a');
  EXPECT_EQ(m.KeyTests(), 3u);
}

TEST(Keyboard, KeysScheduledByTimeWaitForTheClock) {
  HeadlessMachine m;
  m.SetClock(1000);
  m.QueueKeysAtTime("9", 1050);
  EXPECT_FALSE(m.KeyPressed());
  // 1000 + 49 = 1049 is still one short of the due time 1050.
  m.Idle(49);
  EXPECT_FALSE(m.KeyPressed());
  m.Idle(1);
  EXPECT_TRUE(m.KeyPressed());
  EXPECT_EQ(m.ReadKey(), '9');
}

TEST(Keyboard, ReadKeyWithNothingQueuedTakesTheNextScheduledKeys) {
  HeadlessMachine m;
  m.SetClock(0);
  m.QueueKeysAtTime("x", 5000);
  EXPECT_EQ(m.ReadKey(), 'x');
  // Instead of blocking, the read moved the clock from 0 to the due time of the next key.
  EXPECT_EQ(m.Clock(), 5000);
  EXPECT_EQ(m.ReadKey(), 0) << "nothing can arrive any more";
}

TEST(Keyboard, KeyTestCallbackRunsAtEveryTestAndMayQueueKeys) {
  HeadlessMachine m;
  int calls = 0;
  m.onKeyTest = [&calls](HeadlessMachine& machine) {
    if (++calls == 2) machine.QueueKeys("1");
  };
  EXPECT_FALSE(m.KeyPressed());
  EXPECT_TRUE(m.KeyPressed());
  EXPECT_EQ(calls, 2);
}

TEST(Keyboard, CtrlBreakIsSeenAsAKeyAndEndsTheProgramWith255AtTheRead) {
  HeadlessMachine m;
  bool pressed = false;
  const int code = m.Run([&pressed](Machine& machine) {
    pressed = machine.KeyPressed();
    machine.ReadKey();
    machine.Halt(0);
  });
  // With an empty queue the read returns, so Halt(0) is reached.
  EXPECT_FALSE(pressed);
  EXPECT_EQ(code, 0);

  HeadlessMachine broken;
  broken.QueueKeys("7");
  broken.PressCtrlBreak();
  std::vector<int> seen;
  const int breakCode = broken.Run([&seen](Machine& machine) {
    while (machine.KeyPressed()) seen.push_back(machine.ReadKey());
    machine.Halt(0);
  });
  EXPECT_EQ(breakCode, 255);
  EXPECT_TRUE(seen.empty()) << "Ctrl-Break acts at the first read";
  EXPECT_TRUE(broken.ConsoleLines().empty());
}

}  // namespace
}  // namespace machine
