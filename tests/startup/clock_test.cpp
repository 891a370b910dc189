// The millisecond clock and intervals across midnight.
#include "viewer/shared/clock.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/headless/headless.h"

namespace {

// The clock value given to the machine and the reading due from it, which stays below 86400000,
// the milliseconds of one day.
struct ClockCase {
  std::uint32_t machineMs;
  std::int32_t expected;
};

class ClockReading : public testing::TestWithParam<ClockCase> {};

// The machine's millisecond clock to the millisecond, wrapping once a day; the time of day
// plays no part.
TEST_P(ClockReading, IsTheMillisecondClockWrappingOnceADay) {
  machine::HeadlessMachine machine;
  machine.SetClockStep(0);
  machine.SetClock(GetParam().machineMs);
  // A value that matches none of the expected readings, so a reading taken from the time of day
  // would fail.
  machine.SetTimeOfDay(45'296'780);
  // No case expects -1, so a body that never ran cannot pass.
  std::int32_t reading = -1;
  machine.Run([&](machine::Machine& m) { reading = ClockMs(m); });
  EXPECT_EQ(reading, GetParam().expected);
}

// 86399999 is the last reading of a day and 86400000 starts again at 0. The largest 32-bit value
// is 49 whole days (4233600000) plus 61367295.
INSTANTIATE_TEST_SUITE_P(TimesOfDay, ClockReading,
                         testing::Values(ClockCase{0, 0}, ClockCase{10, 10}, ClockCase{12345, 12345},
                                         ClockCase{86399999, 86399999}, ClockCase{86400000, 0},
                                         ClockCase{86400007, 7},
                                         // the machine's own wrap at 2^32 ms
                                         ClockCase{0xFFFF'FFFF, 61'367'295}));

struct ElapsedCase {
  std::int32_t earlier;
  std::int32_t later;
  std::int32_t elapsed;
};

class Elapsed : public testing::TestWithParam<ElapsedCase> {};

// A later reading below the earlier one counts as past midnight: 10 - 86399990 + 86400000 gives
// 20, and 40000 after 50000 gives 86390000.
TEST_P(Elapsed, AddsADayAcrossMidnight) {
  EXPECT_EQ(ElapsedMs(GetParam().earlier, GetParam().later), GetParam().elapsed);
}

INSTANTIATE_TEST_SUITE_P(Intervals, Elapsed,
                         testing::Values(ElapsedCase{1000, 1500, 500}, ElapsedCase{5, 5, 0},
                                         ElapsedCase{0, 86399990, 86399990}, ElapsedCase{86399990, 10, 20},
                                         ElapsedCase{86399000, 0, 1000},
                                         ElapsedCase{50000, 40000, 86390000}));

}  // namespace
