// How long each input frame is shown, as one file speed and a number of frame records per frame: the
// first record shows the picture, the others are empty frames that hold it for longer.
#pragma once

#include <cstdint>
#include <vector>

namespace flicmake {

constexpr std::uint32_t kMaxFrames = 65535;  // the header's 16-bit frame count

struct Timing {
  std::uint32_t speedMs = 0;
  std::vector<std::uint32_t> records;  // per input frame, at least 1
  std::uint32_t finestSpeedMs = 0;     // the speed the delays call for, before coarsening
  std::uint64_t Total() const;
};

// Delays in milliseconds, rounded to multiples of 10 ms (at least 10); the speed is their greatest
// common divisor, made coarser (the smallest speed that fits) when the records would pass kMaxFrames.
Timing PlanTiming(const std::vector<std::uint32_t>& delaysMs);

// Delays in microseconds, kept to the millisecond: the speed is their greatest common divisor when
// all are whole milliseconds and it is at least 10 ms, else the shortest delay rounded down to the
// millisecond; a frame gets an empty frame more wherever the remainder accumulated over the frames
// reaches one speed, so the total time is kept (30 frames a second: 33 ms, and an empty frame after
// every 99 frames).
Timing PlanFineTiming(const std::vector<std::uint64_t>& delaysUs);

}  // namespace flicmake
