// Where a picture goes when it is scaled into a frame of another size and shape: as large as fits,
// centred, its shape kept as it is shown (pixels of 320x200 frames are 5:6, as on the VGA's screen
// of that mode; all others square).
#pragma once

#include <cstdint>

namespace flicmake {

struct Area {
  std::uint32_t left = 0, top = 0, width = 0, height = 0;
};

// The width of a frame's pixel over its height as the viewer's screen shows it.
double ShownPixelAspect(std::uint32_t width, std::uint32_t height);

// The area of a frame of `frameWidth` x `frameHeight` that a picture of `width` x `height` with
// pixels of `pixelAspect` fills.
Area Letterbox(std::uint32_t width, std::uint32_t height, double pixelAspect, std::uint32_t frameWidth,
               std::uint32_t frameHeight);

}  // namespace flicmake
