#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"

namespace machine {
namespace {

// Turns a reading back into milliseconds; the last digit is already lost, so a clock at 107 comes
// back as 100.
std::int32_t Ms(const TimeOfDay& t) {
  return ((t.hours * 60 + t.minutes) * 60 + t.seconds) * 1000 + t.hundredths * 10;
}

struct TimeCase {
  std::int32_t timeOfDay;
  TimeOfDay expected;
};

TEST(VirtualClock, GetTimeTruncatesTheTimeOfDayToHundredths) {
  const std::vector<TimeCase> cases = {
      {0, {0, 0, 0, 0}},     {9, {0, 0, 0, 0}},          {10, {0, 0, 0, 1}},
      {1999, {0, 0, 1, 99}}, {3'723'456, {1, 2, 3, 45}}, {86'399'999, {23, 59, 59, 99}},
  };
  for (const TimeCase& c : cases) {
    HeadlessMachine m;
    m.SetClock(123'456);
    m.SetTimeOfDay(c.timeOfDay);
    const TimeOfDay t = m.GetTime();
    EXPECT_EQ(t.hours, c.expected.hours) << c.timeOfDay;
    EXPECT_EQ(t.minutes, c.expected.minutes) << c.timeOfDay;
    EXPECT_EQ(t.seconds, c.expected.seconds) << c.timeOfDay;
    EXPECT_EQ(t.hundredths, c.expected.hundredths) << c.timeOfDay;
  }
}

TEST(VirtualClock, EveryReadingAdvancesByTheStep) {
  HeadlessMachine m;
  m.SetClock(100);
  m.SetClockStep(7);
  EXPECT_EQ(m.MillisecondClock(), 100u);
  EXPECT_EQ(m.Clock(), 107u);
  EXPECT_EQ(m.MillisecondClock(), 107u);
  m.GetTime();  // reading the time of day moves nothing
  EXPECT_EQ(m.MillisecondClock(), 114u);
}

TEST(VirtualClock, DefaultStepIsOneMillisecond) {
  HeadlessMachine m;
  m.SetClock(0);
  for (int i = 0; i < 25; ++i) m.MillisecondClock();
  EXPECT_EQ(m.Clock(), 25u);
}

TEST(VirtualClock, IdleAdvancesByAtLeastOneMillisecond) {
  HeadlessMachine m;
  m.SetClock(0);
  m.Idle(40);
  EXPECT_EQ(m.Clock(), 40u);
  m.Idle(0);
  EXPECT_EQ(m.Clock(), 41u);
  m.Idle(-5);
  EXPECT_EQ(m.Clock(), 42u);
}

// The time of day moves on with the clock and wraps at midnight; the clock wraps at 2^32 only.
TEST(VirtualClock, TimeOfDayWrapsAtMidnightAndTheClockAt2To32) {
  HeadlessMachine m;
  m.SetClock(0xFFFF'FFF0);
  m.SetTimeOfDay(86'399'995);
  m.SetClockStep(10);
  EXPECT_EQ(m.TimeOfDayMs(), 86'399'995);
  EXPECT_EQ(m.MillisecondClock(), 0xFFFF'FFF0u);
  EXPECT_EQ(m.TimeOfDayMs(), 5);
  EXPECT_EQ(m.MillisecondClock(), 0xFFFF'FFFAu);
  EXPECT_EQ(m.MillisecondClock(), 4u);
  EXPECT_EQ(Ms(m.GetTime()), 20);
}

// Setting the time of day (back an hour, past midnight) leaves the clock alone, and setting the
// clock leaves the time of day alone.
TEST(VirtualClock, TimeOfDayAndClockAreApart) {
  HeadlessMachine m;
  m.SetClock(5000);
  m.SetTimeOfDay(3'600'500);
  m.SetTimeOfDay(m.TimeOfDayMs() - 3'600'000);
  EXPECT_EQ(m.Clock(), 5000u);
  EXPECT_EQ(m.TimeOfDayMs(), 500);
  m.SetTimeOfDay(-100);  // back past midnight
  EXPECT_EQ(m.TimeOfDayMs(), 86'399'900);
  EXPECT_EQ(m.Clock(), 5000u);
  m.SetClock(9000);
  EXPECT_EQ(m.TimeOfDayMs(), 86'399'900);
  m.Idle(200);
  EXPECT_EQ(m.TimeOfDayMs(), 100);
  EXPECT_EQ(m.Clock(), 9200u);
}

}  // namespace
}  // namespace machine
