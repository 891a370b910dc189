// Keys that cannot wait for the end of a long frame wait: Esc ends it at once, Space pauses and
// resumes; the digits keep acting at the next frame end.
#include <gtest/gtest.h>

#include "loop_support.h"

namespace {

using loop_test::MarkedFlic;
using loop_test::Play;
using loop_test::Playback;

constexpr std::uint16_t kFlc = 0xAF12;

// The frames shown: the key tests made during waits and pauses belong to the frame before them.
std::vector<loop_test::ShownFrame> Frames(const Playback& p) {
  std::vector<loop_test::ShownFrame> frames;
  for (const loop_test::ShownFrame& f : p.shown) {
    if (!frames.empty() && frames.back().index == f.index && frames.back().pass == f.pass) continue;
    frames.push_back(f);
  }
  return frames;
}

struct TimedKey {
  const char* keys;
  std::int32_t atMs;
};

// Plays four frames of `speed` ms on a clock that moves only in waits, with `keys` arriving at
// their times.
void PlayWithKeys(Playback& p, std::uint32_t speed, std::vector<std::string> params,
                  std::vector<TimedKey> keys) {
  Play(p, flicwriter::Serialize(MarkedFlic(kFlc, 4, speed)), std::move(params),
       [&](machine::HeadlessMachine& m) {
         m.SetClock(0);
         m.SetClockStep(0);
         for (const TimedKey& key : keys) m.QueueKeysAtTime(key.keys, key.atMs);
       });
}

TEST(LongWait, EscEndsAWaitOfTwentySecondsWhenItArrives) {
  Playback p;
  PlayWithKeys(p, 100, {"/S20000", "/T"}, {{"\x1b", 500}});
  EXPECT_EQ(p.exitCode, 0);
  EXPECT_EQ(Frames(p).size(), 1u);
  EXPECT_EQ(p.machine.Clock(), 500);
  EXPECT_EQ(p.machine.ConsoleLines(), std::vector<std::string>{"timer=500"});
}

TEST(LongWait, HeaderSpeedOf65535IsCutShortByEsc) {
  Playback p;
  PlayWithKeys(p, 65535, {}, {{"\x1b", 1200}});
  EXPECT_EQ(p.exitCode, 0);
  EXPECT_EQ(p.machine.Clock(), 1200);
}

// A digit typed during the wait acts at the next frame end, after the wait, as the design has it.
TEST(LongWait, DigitsDoNotCutTheWaitShort) {
  Playback p;
  PlayWithKeys(p, 100, {"/L1", "/S2000"}, {{"9", 500}});
  const auto frames = Frames(p);
  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(frames[1].clock - frames[0].clock, 2000);
  EXPECT_EQ(p.shown.back().frameDelay, 500);
}

// Space during the first wait pauses; Space five seconds later resumes, and the frame's wait is
// made again in full. The pause is not playing time.
TEST(Pause, SpacePausesAndResumesAndThePauseIsNotPlayingTime) {
  Playback p;
  PlayWithKeys(p, 100, {"/L1", "/T"}, {{" ", 50}, {" ", 5050}});
  EXPECT_EQ(p.exitCode, 0);
  const auto frames = Frames(p);
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[1].clock - frames[0].clock, 5150);
  EXPECT_EQ(frames[2].clock - frames[1].clock, 100);
  EXPECT_EQ(p.machine.Presents(), 4u);  // the paused frame is not drawn again
  // Four waits of 100 ms, and the 50 ms before the pause.
  EXPECT_EQ(p.machine.ConsoleLines(), std::vector<std::string>{"timer=450"});
}

TEST(Pause, DigitsSetTheSpeedWhilePaused) {
  Playback p;
  PlayWithKeys(p, 100, {"/L1"}, {{" ", 50}, {"9", 1000}, {" ", 2000}});
  const auto frames = Frames(p);
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[1].clock, 2500);
  EXPECT_EQ(frames[1].frameDelay, 500);
}

TEST(Pause, EscEndsAPauseAtOnce) {
  Playback p;
  PlayWithKeys(p, 100, {"/T"}, {{" ", 50}, {"\x1b", 3000}});
  EXPECT_EQ(p.exitCode, 0);
  EXPECT_EQ(Frames(p).size(), 1u);
  EXPECT_EQ(p.machine.Clock(), 3000);
  EXPECT_EQ(p.machine.ConsoleLines(), std::vector<std::string>{"timer=50"});
}

// Space read at a frame end without a wait pauses there too.
TEST(Pause, SpaceAtTheFrameEndPausesBeforeTheNextFrame) {
  Playback p;
  PlayWithKeys(p, 100, {"/L1", "/S0"}, {{" ", 0}, {" ", 4000}});
  const auto frames = Frames(p);
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[1].clock - frames[0].clock, 4000);
}

}  // namespace
