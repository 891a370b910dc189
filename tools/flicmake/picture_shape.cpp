/*
 * Fits a picture into a frame of given size, centred and with its shape kept. Shapes are compared
 * as shown on screen, not as stored, because 320x200 has pixels that aren't square.
 */
#include "tools/flicmake/picture_shape.h"

#include <algorithm>
#include <cmath>

namespace flicmake {

double ShownPixelAspect(std::uint32_t width, std::uint32_t height) {
  return width == 320 && height == 200 ? 5.0 / 6.0 : 1.0;
}

Area Letterbox(std::uint32_t width, std::uint32_t height, double pixelAspect, std::uint32_t frameWidth,
               std::uint32_t frameHeight) {
  const double shape = width * pixelAspect / height;  // the picture's width over height, as shown
  const double frameAspect = ShownPixelAspect(frameWidth, frameHeight);
  Area area{0, 0, frameWidth, frameHeight};
  // 640x360 in 320x200: 1.778 * 200 = 355.6 exceeds 320 * 5/6 = 266.7, so the height becomes 266.7
  // / 1.778 = 150, with 25 rows above.
  if (shape * frameHeight > frameWidth * frameAspect) {
    area.height = static_cast<std::uint32_t>(std::lround(frameWidth * frameAspect / shape));
  } else {
    area.width = static_cast<std::uint32_t>(std::lround(frameHeight * shape / frameAspect));
  }
  // A very thin picture can round to 0, so each side keeps at least one pixel.
  area.width = std::clamp<std::uint32_t>(area.width, 1, frameWidth);
  area.height = std::clamp<std::uint32_t>(area.height, 1, frameHeight);
  area.left = (frameWidth - area.width) / 2;
  area.top = (frameHeight - area.height) / 2;
  return area;
}

}  // namespace flicmake
