// The speed field holds at most 65,535 ms as the viewer reads it, so a common divisor beyond that is
// divided further, into more records of a shorter speed.
#include "tools/flicmake/timing.h"

#include <algorithm>
#include <numeric>

namespace flicmake {
namespace {

constexpr std::uint32_t kTickMs = 10;
constexpr std::uint32_t kMaxSpeedMs = 65535;

std::uint32_t Rounded(std::uint32_t ms) { return std::max(kTickMs, (ms + kTickMs / 2) / kTickMs * kTickMs); }

std::uint32_t RecordsAt(std::uint32_t delay, std::uint32_t speed) {
  return std::max<std::uint32_t>(1, (delay + speed / 2) / speed);
}

std::uint64_t TotalAt(const std::vector<std::uint32_t>& delays, std::uint32_t speed) {
  std::uint64_t total = 0;
  for (std::uint32_t d : delays) total += RecordsAt(d, speed);
  return total;
}

// The largest multiple of 10 ms of at most kMaxSpeedMs that divides `divisor` (itself a multiple of 10).
std::uint32_t FittingSpeed(std::uint32_t divisor) {
  for (std::uint32_t parts = 1;; ++parts) {
    const std::uint32_t speed = divisor / parts;
    if (divisor % parts == 0 && speed <= kMaxSpeedMs && speed % kTickMs == 0) return speed;
  }
}

}  // namespace

std::uint64_t Timing::Total() const {
  return std::accumulate(records.begin(), records.end(), std::uint64_t{0});
}

Timing PlanTiming(const std::vector<std::uint32_t>& delaysMs) {
  std::vector<std::uint32_t> delays;
  for (std::uint32_t d : delaysMs) delays.push_back(Rounded(d));
  std::uint32_t speed = 0;
  for (std::uint32_t d : delays) speed = std::gcd(speed, d);
  speed = FittingSpeed(speed);
  Timing timing;
  timing.finestSpeedMs = speed;
  timing.speedMs = speed;
  if (TotalAt(delays, speed) > kMaxFrames) {
    // The records shrink as the speed grows, so the smallest speed that fits is found by halving.
    std::uint32_t low = speed, high = std::max(speed, *std::max_element(delays.begin(), delays.end()));
    while (high - low > 1) {
      const std::uint32_t middle = low + (high - low) / 2;
      (TotalAt(delays, middle) > kMaxFrames ? low : high) = middle;
    }
    timing.speedMs = std::min(high, kMaxSpeedMs);
  }
  for (std::uint32_t d : delays) timing.records.push_back(RecordsAt(d, timing.speedMs));
  return timing;
}

Timing PlanFineTiming(const std::vector<std::uint64_t>& delaysUs) {
  std::uint64_t divisor = 0, shortest = 0;
  for (std::uint64_t d : delaysUs) {
    divisor = std::gcd(divisor, d);
    if (d != 0 && (shortest == 0 || d < shortest)) shortest = d;
  }
  std::uint64_t speedUs = divisor % 1000 == 0 && divisor >= 1000 * kTickMs ? divisor : shortest / 1000 * 1000;
  speedUs = std::clamp<std::uint64_t>(speedUs, 1000, 1000 * kMaxSpeedMs);
  Timing timing;
  timing.speedMs = timing.finestSpeedMs = static_cast<std::uint32_t>(speedUs / 1000);
  std::uint64_t end = 0, records = 0;
  for (std::uint64_t d : delaysUs) {
    end += d;
    const std::uint64_t due = end / speedUs;  // records the time up to this frame's end fills
    const std::uint64_t own = due > records ? due - records : 1;
    timing.records.push_back(static_cast<std::uint32_t>(std::min<std::uint64_t>(own, kMaxFrames + 1)));
    records += own;
  }
  return timing;
}

}  // namespace flicmake
