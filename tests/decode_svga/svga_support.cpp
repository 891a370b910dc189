/*
 * Builds the pictures and animations the tests play and reads back the DAC entry that markers set.
 * A test encodes a picture as a chunk, wraps it with OneFrame, often with a marker behind it, and
 * compares the screen with the same picture. The builders depend on their arguments alone, so a
 * repeated call gives equal expected data.
 */
#include "tests/decode_svga/svga_support.h"

#include <cstring>

namespace svga_test {

Picture Pattern(std::uint16_t width, std::uint16_t height, std::uint16_t bytesPerPixel, std::uint8_t seed) {
  Picture p = Picture::Filled(width, height, bytesPerPixel, 0);
  for (std::uint32_t y = 0; y < height; ++y) {
    std::uint8_t* row = p.Row(static_cast<std::uint16_t>(y));
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(width) * bytesPerPixel; ++i) {
      const std::uint32_t x = i / bytesPerPixel;
      // Stretches are 9 pixels wide and move with the row: row 0 has them at x = 0 to 8 and 27 to
      // 35.
      const bool stretch = (x / 9 + y) % 3 == 0;
      row[i] = static_cast<std::uint8_t>(stretch ? y * 7 + x / 9 + (i % bytesPerPixel) * 50 + seed
                                                 : (i * 131 + y * 17 + seed) ^ (i >> 3));
    }
  }
  return p;
}

Picture Widened(const Picture& picture) {
  Picture wide = Picture::Filled(picture.width, picture.height, 4, 0);
  // Copies 3 bytes of every 4, so the fourth keeps the 0 from Filled.
  for (std::size_t i = 0; i * 3 < picture.pixels.size(); ++i) {
    std::memcpy(&wide.pixels[i * 4], &picture.pixels[i * 3], 3);
  }
  return wide;
}

Flic OneFrame(std::uint16_t width, std::uint16_t height, std::uint16_t depth, std::vector<Chunk> chunks) {
  Flic flic;
  flic.width = width;
  flic.height = height;
  flic.depth = depth;
  Frame frame;
  frame.chunks = std::move(chunks);
  flic.records = {frame, Frame{}};
  return flic;
}

Chunk Marker(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return flicwriter::Color64({flicwriter::PaletteChange{0, {r, g, b}}});
}

bool DacEntry0Is(const DecoderRig& player, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const std::uint8_t* dac = player.Dac();
  return dac[0] == r && dac[1] == g && dac[2] == b;
}

}  // namespace svga_test
