// The monotonic clock, which no change of the time of day moves, and sleeping until a moment on it.
#pragma once

#include <cstdint>

namespace machine {

// Microseconds of the monotonic clock.
std::int64_t MonotonicUs();

// Sleeps until the monotonic clock reads `untilUs` (not at all when it has passed); a signal
// (Ctrl+C) ends the sleep early.
void SleepUntil(std::int64_t untilUs);

}  // namespace machine
