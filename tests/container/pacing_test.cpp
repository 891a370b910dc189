// Pacing on the virtual clock: the frame delay and where it comes from, the digit keys and Esc,
// extended keys, the wait across midnight and the timer report.
#include <gtest/gtest.h>

#include "loop_support.h"

namespace {

using loop_test::MarkedFlic;
using loop_test::Play;
using loop_test::Playback;
using loop_test::ShownFrame;

constexpr std::uint16_t kFli = 0xAF11;
constexpr std::uint16_t kFlc = 0xAF12;
constexpr std::int32_t kDayMs = 86'400'000;

// Clock time from one frame end to the next.
std::vector<std::int32_t> Gaps(const Playback& p) {
  std::vector<std::int32_t> gaps;
  for (std::size_t i = 1; i < p.shown.size(); ++i) gaps.push_back(p.shown[i].clock - p.shown[i - 1].clock);
  return gaps;
}

std::vector<std::int32_t> Delays(const Playback& p) {
  std::vector<std::int32_t> delays;
  for (const ShownFrame& f : p.shown) delays.push_back(f.frameDelay);
  return delays;
}

struct StartCase {
  const char* name;
  std::uint16_t magic;
  std::uint32_t speed;
  std::vector<std::string> params;
  std::int32_t delay;
};

class StartingDelay : public testing::TestWithParam<StartCase> {};

// The clock moves only while the viewer gives the processor away, so a wait that polled the
// clock without idling would never end. Every wait lasts the delay to the millisecond, the ring
// frame's included: one pass of 4 records waits 5 times, and the timer reports just that.
TEST_P(StartingDelay, EveryFrameWaitsExactlyTheDelayFromTheEndOfThePreviousWait) {
  Playback p;
  std::vector<std::string> params = GetParam().params;
  params.push_back("/T");
  Play(p, flicwriter::Serialize(MarkedFlic(GetParam().magic, 5, GetParam().speed)), params,
       [](machine::HeadlessMachine& m) {
         m.SetClock(10'000);
         m.SetClockStep(0);
       });
  EXPECT_EQ(p.exitCode, 0);
  EXPECT_EQ(p.ctx.pacing.InitialDelay, GetParam().delay);
  ASSERT_EQ(p.shown.size(), 5u);
  for (std::int32_t gap : Gaps(p)) EXPECT_EQ(gap, GetParam().delay);
  EXPECT_EQ(p.machine.ConsoleLines(),
            std::vector<std::string>{"timer=" + std::to_string(5 * GetParam().delay)});
}

INSTANTIATE_TEST_SUITE_P(
    Sources, StartingDelay,
    testing::Values(StartCase{"Flc14", kFlc, 14, {"/L1"}, 14}, StartCase{"Flc43", kFlc, 43, {"/L1"}, 43},
                    StartCase{"FliSpeedFiveIs71", kFli, 5, {"/L1"}, 71},
                    StartCase{"Flc72", kFlc, 72, {"/L1"}, 72}, StartCase{"Flc105", kFlc, 105, {"/L1"}, 105},
                    StartCase{"Flc171", kFlc, 171, {"/L1"}, 171},
                    StartCase{"FlcSpeedFiftyIs50", kFlc, 50, {"/L1"}, 50},
                    StartCase{"SpeedOptionOverridesFli", kFli, 5, {"/L1", "/S200"}, 200},
                    StartCase{"SpeedOptionOverridesFlc", kFlc, 50, {"/S200", "/L1"}, 200},
                    StartCase{"SpeedOption105", kFlc, 43, {"/L1", "/S105"}, 105},
                    StartCase{"SpeedOption1", kFlc, 43, {"/S1", "/L1"}, 1},
                    StartCase{"SpeedOption33", kFli, 5, {"/L1", "/S33"}, 33}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// The time of day jumps during playback (back an hour, then back past midnight, then forward
// again): the waits and the timer go by the millisecond clock and stay exact.
TEST(TimeOfDay, StepsOfTheTimeOfDayNeitherStallNorSkipFrames) {
  Playback p;
  const std::int32_t steps[] = {-3'600'000, -3'600'000, 7'200'000, 0, 0, 0};
  p.afterFrame = [&](machine::HeadlessMachine& m, const ShownFrame&) {
    m.SetTimeOfDay(m.TimeOfDayMs() + steps[(p.shown.size() - 1) % 6]);
  };
  Play(p, flicwriter::Serialize(MarkedFlic(kFli, 6, 5)), {"/L1", "/T"}, [](machine::HeadlessMachine& m) {
    m.SetClockStep(0);
    m.SetTimeOfDay(3'600'000 + 30);
  });
  EXPECT_EQ(p.exitCode, 0);
  ASSERT_EQ(p.shown.size(), 6u);
  for (std::int32_t gap : Gaps(p)) EXPECT_EQ(gap, 71);
  EXPECT_EQ(p.machine.ConsoleLines(), std::vector<std::string>{"timer=426"});
}

struct DrawCase {
  std::int32_t drawMs;
  std::int32_t period;
};

class DrawingTime : public testing::TestWithParam<DrawCase> {};

// Drawing time counts towards the delay; a frame that draws longer than the delay gets no wait.
TEST_P(DrawingTime, CountsTowardsTheDelay) {
  Playback p;
  p.drawMs = GetParam().drawMs;
  Play(p, flicwriter::Serialize(MarkedFlic(kFlc, 8, 100)), {"/L1"},
       [](machine::HeadlessMachine& m) { m.SetClockStep(0); });
  ASSERT_EQ(p.shown.size(), 8u);
  for (std::int32_t gap : Gaps(p)) EXPECT_EQ(gap, GetParam().period);
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawingTime,
                         testing::Values(DrawCase{0, 100}, DrawCase{30, 100}, DrawCase{90, 100},
                                         DrawCase{150, 150}),
                         [](const testing::TestParamInfo<DrawCase>& info) {
                           return "Draw" + std::to_string(info.param.drawMs) + "ms";
                         });

// Keys typed during frame n act at the end of frame n, which then has no wait.
TEST(Keys, DigitsSetTheDelayAndZeroReturnsToTheStartingDelay) {
  Playback p;
  Play(p, flicwriter::Serialize(MarkedFlic(kFlc, 8, 100)), {"/L1"}, [](machine::HeadlessMachine& m) {
    m.SetClockStep(0);
    // A frame end that reads keys tests once more: frames 2, 4 and 6 make key tests 2, 5 and 8.
    m.QueueKeys("9", 2);
    m.QueueKeys("0", 5);
    m.QueueKeys("5", 8);
  });
  EXPECT_EQ(Delays(p), (std::vector<std::int32_t>{100, 500, 500, 100, 100, 125, 125, 125}));
  EXPECT_EQ(Gaps(p), (std::vector<std::int32_t>{100, 0, 500, 0, 100, 0, 125}));
}

TEST(Keys, ZeroReturnsToTheSpeedOptionsDelay) {
  Playback p;
  Play(p, flicwriter::Serialize(MarkedFlic(kFlc, 4, 100)), {"/L1", "/S60"}, [](machine::HeadlessMachine& m) {
    m.QueueKeys("9", 1);
    m.QueueKeys("0", 4);  // frame 3
  });
  EXPECT_EQ(Delays(p), (std::vector<std::int32_t>{500, 500, 60, 60}));
}

struct DigitCase {
  char key;
  std::int32_t delay;
};

class DigitKey : public testing::TestWithParam<DigitCase> {};

TEST_P(DigitKey, SetsItsDelay) {
  Playback p;
  Play(p, flicwriter::Serialize(MarkedFlic(kFlc, 3, 100)), {"/L1"},
       [](machine::HeadlessMachine& m) { m.QueueKeys(std::string(1, GetParam().key), 1); });
  ASSERT_EQ(p.shown.size(), 3u);
  EXPECT_EQ(p.shown[0].frameDelay, GetParam().delay);
}

INSTANTIATE_TEST_SUITE_P(Table, DigitKey,
                         testing::Values(DigitCase{'1', 0}, DigitCase{'2', 33}, DigitCase{'3', 42},
                                         DigitCase{'4', 75}, DigitCase{'5', 125}, DigitCase{'6', 175},
                                         DigitCase{'7', 275}, DigitCase{'8', 375}, DigitCase{'9', 500},
                                         DigitCase{'a', 100}, DigitCase{'x', 100}),
                         [](const testing::TestParamInfo<DigitCase>& info) {
                           return std::string("Key") + std::to_string(static_cast<int>(info.param.key));
                         });

// Key "1": no wait and not even a clock reading, so the clock that moves with every reading stands still.
TEST(Keys, OneStopsWaitingWithoutReadingTheClock) {
  Playback p;
  Play(p, flicwriter::Serialize(MarkedFlic(kFlc, 6, 100)), {"/L1"},
       [](machine::HeadlessMachine& m) { m.QueueKeys("1", 2); });
  ASSERT_EQ(p.shown.size(), 6u);
  EXPECT_GE(p.shown[1].clock - p.shown[0].clock, 100);
  for (std::size_t i = 2; i < p.shown.size(); ++i) EXPECT_EQ(p.shown[i].clock, p.shown[1].clock) << i;
}

// Alt+B arrives as 0 then 30h and is taken as B0h: it is not the digit "0".
TEST(Keys, ExtendedKeyWithDigitScanCodeIsNotADigit) {
  Playback p;
  Play(p, flicwriter::Serialize(MarkedFlic(kFlc, 4, 100)), {"/L1"}, [](machine::HeadlessMachine& m) {
    m.QueueKeys("9", 1);                       // frame 1
    m.QueueKeys(std::string("\0\x30", 2), 3);  // frame 2
    m.QueueKeys(std::string("\0\x1b", 2), 5);  // frame 3: scan code 1Bh is not Esc either
  });
  EXPECT_EQ(p.exitCode, 0);
  EXPECT_EQ(Delays(p), (std::vector<std::int32_t>{500, 500, 500, 500}));
  EXPECT_EQ(p.ctx.loop.PassCount, 1);  // ended by the loop limit, not by Esc
}

TEST(Keys, LastOfTwoDigitsInOneFrameWins) {
  Playback p;
  Play(p, flicwriter::Serialize(MarkedFlic(kFlc, 3, 100)), {"/L1"},
       [](machine::HeadlessMachine& m) { m.QueueKeys("52", 1); });
  ASSERT_EQ(p.shown.size(), 3u);
  EXPECT_EQ(p.shown[0].frameDelay, 33);
}

TEST(Keys, KeysBeforeEscInTheSameFrameAreApplied) {
  Playback p;
  Play(p, flicwriter::Serialize(MarkedFlic(kFlc, 3, 100)), {},
       [](machine::HeadlessMachine& m) { m.QueueKeys("7\x1b", 2); });
  EXPECT_EQ(p.exitCode, 0);
  EXPECT_EQ(p.ctx.pacing.FrameDelay, 275);
  EXPECT_EQ(p.ctx.loop.FrameIndex, 2);
}

// A negative delay never waits, but the wait's starting point follows every frame.
TEST(FrameDelay, NegativeDelayNeverWaitsButRenewsTheWaitStart) {
  Playback p;
  Play(p, flicwriter::Serialize(MarkedFlic(kFlc, 5, 100)), {"/L1", "/S-40"},
       [](machine::HeadlessMachine& m) { m.SetClockStep(10); });
  ASSERT_EQ(p.shown.size(), 5u);
  for (std::size_t i = 1; i < p.shown.size(); ++i) {
    EXPECT_EQ(p.shown[i].clock - p.shown[i - 1].clock, 10) << i;  // one clock reading per frame
    EXPECT_EQ(p.shown[i].waitStart, p.shown[i - 1].clock) << i;
  }
}

struct WrapCase {
  const char* name;
  std::uint32_t start;
};

class ClockWrap : public testing::TestWithParam<WrapCase> {};

// A wait in progress when the viewer's clock wraps (once a day) ends on time, and the playing
// time stays positive.
TEST_P(ClockWrap, WaitAcrossTheDailyWrapEndsOnTimeAndTimerIsPositive) {
  Playback p;
  Play(p, flicwriter::Serialize(MarkedFlic(kFlc, 4, 100)), {"/L1", "/T"}, [](machine::HeadlessMachine& m) {
    m.SetClock(GetParam().start);
    m.SetClockStep(0);
  });
  EXPECT_EQ(p.exitCode, 0);
  EXPECT_EQ(Gaps(p), (std::vector<std::int32_t>{100, 100, 100}));
  EXPECT_EQ(p.machine.Clock(), GetParam().start + 400);
  EXPECT_EQ(p.machine.ConsoleLines(), std::vector<std::string>{"timer=400"});
}

INSTANTIATE_TEST_SUITE_P(Wraps, ClockWrap,
                         testing::Values(WrapCase{"FirstDay", kDayMs - 150},
                                         WrapCase{"FortiethDay", 40u * kDayMs - 150}),
                         [](const testing::TestParamInfo<WrapCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(Timer, WrittenOnceAfterTextModeWithThePlayingTime) {
  Playback p;
  Play(p, flicwriter::Serialize(MarkedFlic(kFli, 3, 7)), {"/T", "/L2"},
       [](machine::HeadlessMachine& m) { m.SetClockStep(0); });
  EXPECT_EQ(p.exitCode, 0);
  ASSERT_EQ(p.shown.size(), 5u);
  // Five waits of FLI speed 7 (100 ms) from just before the first frame.
  EXPECT_EQ(p.machine.ConsoleLines(), std::vector<std::string>{"timer=500"});
  EXPECT_EQ(p.machine.Card().Kind(), machine::ScreenKind::Text);
}

TEST(Timer, NothingIsWrittenWithoutTheOption) {
  Playback p;
  Play(p, flicwriter::Serialize(MarkedFlic(kFli, 3, 7)), {"/L2"});
  EXPECT_EQ(p.exitCode, 0);
  EXPECT_TRUE(p.machine.ConsoleLines().empty());
}

}  // namespace

namespace {

// Each finished frame is presented once, before its keys are read: keys waiting in numbers cost
// no further picture.
TEST(FramePresentation, OncePerFrameWhateverTheKeysQueued) {
  loop_test::Playback p;
  Play(p, flicwriter::Serialize(loop_test::MarkedFlic(0xAF12, 4, 10)), {"/L1"},
       [](machine::HeadlessMachine& m) { m.QueueKeys("12345678", 2); });
  EXPECT_EQ(p.exitCode, 0);
  ASSERT_EQ(p.shown.size(), 4u);
  EXPECT_EQ(p.machine.Presents(), 4u);
}

}  // namespace
