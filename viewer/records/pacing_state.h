// Clock readings and delays of playback pacing.
#pragma once

#include <cstdint>

struct PacingState {
  std::int32_t FrameDelay = 0;    // ms from the end of one wait to the end of the next
  std::int32_t InitialDelay = 0;  // FrameDelay at start; key "0" returns to it
  std::int32_t WaitStart = 0;     // ClockMs reading the current wait counts from
  std::int32_t PlayStart = 0;     // ClockMs reading just before the first frame
};
