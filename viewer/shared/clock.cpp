// Milliseconds from the machine's millisecond clock, wrapping once a day, and intervals across
// the wrap.
#include "viewer/shared/clock.h"

namespace {
constexpr std::int32_t kMsPerDay = 86'400'000;
}

// Where the machine's clock itself wraps (after 2^32 ms, some 49 days), the reading jumps ahead
// by the part of a day that 2^32 leaves over: a wait in progress then ends early, none stalls.
std::int32_t ClockMs(machine::Machine& machine) {
  return static_cast<std::int32_t>(machine.MillisecondClock() % kMsPerDay);
}

std::int32_t ElapsedMs(std::int32_t earlier, std::int32_t later) {
  std::int32_t elapsed = later - earlier;
  if (elapsed < 0) elapsed += kMsPerDay;
  return elapsed;
}
