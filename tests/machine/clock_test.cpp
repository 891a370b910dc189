/*
 * Sets the virtual clock to known millisecond counts and checks what readings and idling do to it.
 * GetTime returns a time of day in hundredths and then moves the count on by the step. Clock gives
 * the raw count without moving it, so comparing the two shows both effects.
 */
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
  std::int32_t clock;
  TimeOfDay expected;
};

TEST(VirtualClock, GetTimeTruncatesToHundredths) {
  const std::vector<TimeCase> cases = {
      {0, {0, 0, 0, 0}},     {9, {0, 0, 0, 0}},          {10, {0, 0, 0, 1}},
      {1999, {0, 0, 1, 99}}, {3'723'456, {1, 2, 3, 45}}, {86'399'999, {23, 59, 59, 99}},
  };
  for (const TimeCase& c : cases) {
    HeadlessMachine m;
    m.SetClock(c.clock);
    const TimeOfDay t = m.GetTime();
    EXPECT_EQ(t.hours, c.expected.hours) << c.clock;
    EXPECT_EQ(t.minutes, c.expected.minutes) << c.clock;
    EXPECT_EQ(t.seconds, c.expected.seconds) << c.clock;
    EXPECT_EQ(t.hundredths, c.expected.hundredths) << c.clock;
  }
}

TEST(VirtualClock, EveryReadingAdvancesByTheStep) {
  HeadlessMachine m;
  m.SetClock(100);
  m.SetClockStep(7);
  EXPECT_EQ(Ms(m.GetTime()), 100);
  EXPECT_EQ(m.Clock(), 107);
  // The count is 107 here and is cut to 100; this reading moves it to 114, which the next one
  // gives as 110.
  EXPECT_EQ(Ms(m.GetTime()), 100);
  EXPECT_EQ(Ms(m.GetTime()), 110);
}

TEST(VirtualClock, DefaultStepIsOneMillisecond) {
  HeadlessMachine m;
  m.SetClock(0);
  for (int i = 0; i < 25; ++i) m.GetTime();
  EXPECT_EQ(m.Clock(), 25);
}

TEST(VirtualClock, IdleAdvancesByAtLeastOneMillisecond) {
  HeadlessMachine m;
  m.SetClock(0);
  m.Idle(40);
  EXPECT_EQ(m.Clock(), 40);
  m.Idle(0);
  EXPECT_EQ(m.Clock(), 41);
  m.Idle(-5);
  EXPECT_EQ(m.Clock(), 42);
}

TEST(VirtualClock, WrapsAtMidnight) {
  HeadlessMachine m;
  m.SetClock(86'399'995);
  m.SetClockStep(10);
  // The time is taken before the step is added; then 86,399,995 + 10 = 86,400,005 wraps to 5.
  EXPECT_EQ(Ms(m.GetTime()), 86'399'990);
  EXPECT_EQ(m.Clock(), 5);
  m.SetClock(86'400'000);
  EXPECT_EQ(m.Clock(), 0);
}

}  // namespace
}  // namespace machine
