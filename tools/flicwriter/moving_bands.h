// A small test animation at any size and depth: diagonal bands that move from frame to frame, so
// that every frame after the first is drawn by a delta chunk.
#pragma once

#include <cstdint>

#include "tools/flicwriter/flic_writer.h"

namespace flicwriter {

// Frame n of the bands, `depth` 8, 16 or 24 bits: a different byte pattern per channel.
Picture MovingBands(std::uint16_t width, std::uint16_t height, std::uint16_t depth, int n);

// `frames` frames of MovingBands: the first whole (BYTE_RUN after a full palette at 8 bits,
// DEEP_BRUN otherwise), the others DELTA_FLC or DEEP_LC, then the ring frame back to the first.
Flic MovingBandsAnimation(std::uint16_t width, std::uint16_t height, std::uint16_t depth, int frames,
                          std::uint32_t speed);

}  // namespace flicwriter
