// The pictures of the benchmark animations: balls moving over a textured background, at 1 byte
// (palette indices), 2 bytes (RGB565) or 3 bytes (RGB) per pixel, and wide bands of one colour.
#pragma once

#include "tools/flicwriter/flic_writer.h"

namespace bench {

// Frames of one pass; frame kBallFrames is frame 0 again.
inline constexpr int kBallFrames = 60;

flicwriter::Picture BallsPicture(int frame, int width, int height, int bytesPerPixel);

// Wide slanted bands of one palette index each, moving right from frame to frame: rows of long
// runs.
flicwriter::Picture BandsPicture(int frame, int width, int height);

}  // namespace bench
