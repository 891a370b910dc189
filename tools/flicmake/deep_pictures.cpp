/*
 * Converts 8-bit RGB pictures to the two deep pixel layouts. Both loops are bounded by rgb, so it
 * must hold exactly width * height * 3 bytes.
 */
#include "tools/flicmake/deep_pictures.h"

namespace flicmake {

flicwriter::Picture Rgb555Picture(std::uint16_t width, std::uint16_t height, const Rgb& rgb) {
  flicwriter::Picture picture = flicwriter::Picture::Filled(width, height, 2, 0);
  for (std::size_t i = 0, o = 0; i < rgb.size(); i += 3, o += 2) {
    // Each component keeps its top five bits: 255, 128, 8 becomes 31, 16, 1, the word 0x7E01,
    // stored as 01 7E.
    const auto word =
        static_cast<std::uint16_t>((rgb[i] >> 3) << 10 | (rgb[i + 1] >> 3) << 5 | rgb[i + 2] >> 3);
    picture.pixels[o] = static_cast<std::uint8_t>(word);
    picture.pixels[o + 1] = static_cast<std::uint8_t>(word >> 8);
  }
  return picture;
}

flicwriter::Picture Bgr24Picture(std::uint16_t width, std::uint16_t height, const Rgb& rgb) {
  flicwriter::Picture picture = flicwriter::Picture::Filled(width, height, 3, 0);
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    picture.pixels[i] = rgb[i + 2];
    picture.pixels[i + 1] = rgb[i + 1];
    picture.pixels[i + 2] = rgb[i];
  }
  return picture;
}

}  // namespace flicmake
