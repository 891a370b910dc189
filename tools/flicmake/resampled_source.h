// A part of the animation's timeline, and its frames taken at a frame rate by presentation time: the
// picture shown at each output frame's start.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "tools/flicmake/frame_source.h"

namespace flicmake {

struct TimelineCut {
  double fps = 0;  // 0: each frame kept with its own delay
  std::uint64_t startUs = 0;
  std::optional<std::uint64_t> durationUs;
};

// Frames that carry no timing (PNG frames) are taken as shown at `cut.fps` each. Throws Error when
// the cut starts past the animation's end.
std::unique_ptr<FrameSource> Resampled(std::unique_ptr<FrameSource> source, const TimelineCut& cut);

}  // namespace flicmake
