// The pictures of the benchmark animations: balls moving over a textured background, at 1 byte
// (palette indices) or 2 bytes (RGB565) per pixel.
#pragma once

#include "tools/flicwriter/flic_writer.h"

namespace bench {

// Frames of one pass; frame kBallFrames is frame 0 again.
inline constexpr int kBallFrames = 60;

flicwriter::Picture BallsPicture(int frame, int width, int height, int bytesPerPixel);

}  // namespace bench
