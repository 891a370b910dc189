// The millisecond clock and intervals across midnight.
#include "viewer/shared/clock.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/headless/headless.h"

namespace {

struct ClockCase {
  std::int32_t machineMs;
  std::int32_t expected;  // the DOS clock counts hundredths
};

class ClockReading : public testing::TestWithParam<ClockCase> {};

// The last digit is dropped, not rounded: 12345 ms reads as 12340.
TEST_P(ClockReading, IsMillisecondsSinceMidnightInHundredths) {
  machine::HeadlessMachine machine;
  machine.SetClockStep(0);
  machine.SetClock(GetParam().machineMs);
  // -1 is no time of day, so a reading that never happened fails even in the case that expects 0.
  std::int32_t reading = -1;
  machine.Run([&](machine::Machine& m) { reading = ClockMs(m); });
  EXPECT_EQ(reading, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(TimesOfDay, ClockReading,
                         testing::Values(ClockCase{0, 0}, ClockCase{10, 10}, ClockCase{12345, 12340},
                                         ClockCase{45296780, 45296780},  // 12:34:56.78
                                         ClockCase{86399990, 86399990}));

struct ElapsedCase {
  std::int32_t earlier;
  std::int32_t later;
  std::int32_t elapsed;
};

class Elapsed : public testing::TestWithParam<ElapsedCase> {};

// A later reading smaller than the earlier one counts as the next day's: from 86399990 to 10 is 10
// - 86399990 + 86400000 = 20 ms.
TEST_P(Elapsed, AddsADayAcrossMidnight) {
  EXPECT_EQ(ElapsedMs(GetParam().earlier, GetParam().later), GetParam().elapsed);
}

// Equal readings give 0, not a whole day. The last case goes back by only 10 s and still gets the
// day added: 86400000 - 10000 = 86390000.
INSTANTIATE_TEST_SUITE_P(Intervals, Elapsed,
                         testing::Values(ElapsedCase{1000, 1500, 500}, ElapsedCase{5, 5, 0},
                                         ElapsedCase{0, 86399990, 86399990}, ElapsedCase{86399990, 10, 20},
                                         ElapsedCase{86399000, 0, 1000},
                                         ElapsedCase{50000, 40000, 86390000}));

}  // namespace
