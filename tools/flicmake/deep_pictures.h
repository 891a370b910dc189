// Hicolor and truecolor pictures in the file's pixel order: 5-5-5 little-endian words (red in bits
// 10-14), or blue, green, red bytes.
#pragma once

#include <cstdint>

#include "tools/flicmake/frame_source.h"
#include "tools/flicwriter/flic_writer.h"

namespace flicmake {

flicwriter::Picture Rgb555Picture(std::uint16_t width, std::uint16_t height, const Rgb& rgb);
flicwriter::Picture Bgr24Picture(std::uint16_t width, std::uint16_t height, const Rgb& rgb);

}  // namespace flicmake
