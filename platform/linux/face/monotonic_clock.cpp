/*
 * Both functions count microseconds on CLOCK_MONOTONIC, so a deadline for SleepUntil is
 * MonotonicUs() plus a delay.
 */
#include "platform/linux/face/monotonic_clock.h"

#include <time.h>

namespace machine {

std::int64_t MonotonicUs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

void SleepUntil(std::int64_t untilUs) {
  // tv_nsec must stay below one second, hence the split: 1'500'000 becomes 1 s and 500'000'000 ns.
  const timespec until{static_cast<time_t>(untilUs / 1'000'000),
                       static_cast<long>(untilUs % 1'000'000) * 1000};
  ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

}  // namespace machine
