/*
 * Computes pictures from a formula over column, row, channel and frame number, and chains them
 * into a Flic ready for Serialize. The first record draws a whole picture, and each later one
 * codes the difference from the picture before it, so the records must be decoded in order. The
 * last delta leads back to the first picture.
 */
#include "tools/flicwriter/moving_bands.h"

#include <vector>

namespace flicwriter {
namespace {

std::vector<std::uint8_t> RampPalette() {
  std::vector<std::uint8_t> rgb(768);
  for (int i = 0; i < 256; ++i) {
    rgb[3 * i] = static_cast<std::uint8_t>(i);
    rgb[3 * i + 1] = static_cast<std::uint8_t>(255 - i);
    // The cast wraps blue modulo 256: entry 60 gives 300, stored as 44.
    rgb[3 * i + 2] = static_cast<std::uint8_t>(i * 5);
  }
  return rgb;
}

}  // namespace

Picture MovingBands(std::uint16_t width, std::uint16_t height, std::uint16_t depth, int n) {
  const std::uint16_t bytes = depth == 8 ? 1 : depth == 16 ? 2 : 3;
  Picture picture = Picture::Filled(width, height, bytes, 0);
  for (std::uint16_t y = 0; y < height; ++y) {
    std::uint8_t* row = picture.Row(y);
    for (std::uint16_t x = 0; x < width; ++x) {
      for (std::uint16_t c = 0; c < bytes; ++c)
        row[x * bytes + c] = static_cast<std::uint8_t>((x * (c + 1) + y * (3 - c) + n * 37) / 4);
    }
  }
  return picture;
}

Flic MovingBandsAnimation(std::uint16_t width, std::uint16_t height, std::uint16_t depth, int frames,
                          std::uint32_t speed) {
  Flic flic;
  flic.width = width;
  flic.height = height;
  flic.depth = depth;
  flic.speed = speed;
  const Picture first = MovingBands(width, height, depth, 0);
  Frame whole;
  if (depth == 8) whole.chunks.push_back(FullPalette256(RampPalette()));
  whole.chunks.push_back(depth == 8 ? ByteRun(first) : DeepBrun(first));
  flic.records.push_back(whole);
  Picture previous = first;
  for (int n = 1; n <= frames; ++n) {
    // With 3 frames the loop adds records 1 and 2, then the ring as record 3, which must end on
    // exactly the first picture for playback to go on from record 1.
    Picture next = n == frames ? first : MovingBands(width, height, depth, n);
    Frame delta;
    delta.chunks.push_back(depth == 8 ? DeltaFlc(previous, next) : DeepLc(previous, next));
    flic.records.push_back(delta);
    previous = std::move(next);
  }
  return flic;
}

}  // namespace flicwriter
