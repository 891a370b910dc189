// Milliseconds since midnight from the DOS time of day, and intervals across midnight.
#include "viewer/shared/clock.h"

namespace {
constexpr std::int32_t kMsPerDay = 86'400'000;
}

std::int32_t ClockMs(machine::Machine& machine) {
  const machine::TimeOfDay time = machine.GetTime();
  const std::int32_t seconds = (std::int32_t{time.hours} * 60 + time.minutes) * 60 + time.seconds;
  return seconds * 1000 + std::int32_t{time.hundredths} * 10;
}

std::int32_t ElapsedMs(std::int32_t earlier, std::int32_t later) {
  std::int32_t elapsed = later - earlier;
  if (elapsed < 0) elapsed += kMsPerDay;
  return elapsed;
}
