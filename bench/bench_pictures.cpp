// Pictures of the benchmark animations.
#include "bench/bench_pictures.h"

#include <cmath>
#include <cstdint>

namespace bench {

namespace {

// Computes each picture purely from the frame number and size, so equal arguments give equal
// bytes. BallsPicture places the balls once per frame, then finds the ball covering each pixel and
// lets Colour choose between it and Texture. BandsPicture needs no such helpers and computes each
// palette index directly.
constexpr int kBalls = 10;

// The still picture behind the balls: smooth waves with a fine grain, so rows hold both runs and
// literal stretches.
std::uint32_t Texture(int x, int y) {
  // Three sines sum to -3..3, which the return scales to 0..200; with the grain the maximum is
  // 201, below the first 8-bit ball index, 210.
  const double v = std::sin(x * 0.021) + std::sin(y * 0.033) + std::sin((x + 2 * y) * 0.011);
  const std::uint32_t grain = static_cast<std::uint32_t>((x * 7 + y * 13) % 5 == 0);
  return static_cast<std::uint32_t>((v + 3.0) / 6.0 * 200.0) + grain;
}

struct Ball {
  double x, y, radius;
};

Ball BallAt(int ball, int frame, int width, int height) {
  const double t = frame * 2.0 * 3.141592653589793 / kBallFrames;
  const double radius = 24.0 + 5.0 * ball;
  // Whole-number speeds close each path after kBallFrames. The ball stays inside the picture while
  // half of each side is at least its radius, 69 for ball 9.
  return {width / 2.0 + (width / 2.0 - radius) * std::sin(t * (1 + ball % 3) + ball),
          height / 2.0 + (height / 2.0 - radius) * std::cos(t * (1 + ball % 2) + 2.0 * ball), radius};
}

// A pixel's value: the topmost ball's colour or the texture.
std::uint32_t Colour(int bytesPerPixel, int ball, std::uint32_t texture) {
  if (bytesPerPixel == 1) return ball < 0 ? texture : static_cast<std::uint32_t>(210 + 4 * ball);
  if (bytesPerPixel == 3) {
    if (ball >= 0) return static_cast<std::uint32_t>(0xFF0000 | (ball * 25) << 8 | 0xF0);
    return texture << 16 | (texture / 2 + 20) << 8 | (255 - texture);
  }
  if (ball >= 0) return static_cast<std::uint32_t>(0xF800 | (ball * 6) << 5 | 0x1F);
  // A texture of 201 gives 25, 50 and 6, which fit the 5, 6 and 5 bit fields.
  return (texture / 8) << 11 | (texture / 4) << 5 | (31 - texture / 8);
}

}  // namespace

flicwriter::Picture BallsPicture(int frame, int width, int height, int bytesPerPixel) {
  flicwriter::Picture p =
      flicwriter::Picture::Filled(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                                  static_cast<std::uint16_t>(bytesPerPixel), 0);
  Ball balls[kBalls];
  for (int b = 0; b < kBalls; ++b) balls[b] = BallAt(b, frame % kBallFrames, width, height);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = p.Row(static_cast<std::uint16_t>(y));
    for (int x = 0; x < width; ++x) {
      int on = -1;
      for (int b = 0; b < kBalls; ++b) {
        const double dx = x - balls[b].x, dy = y - balls[b].y;
        // No break here: a later ball overwrites an earlier one, so the highest number lies on
        // top.
        if (dx * dx + dy * dy < balls[b].radius * balls[b].radius) on = b;
      }
      const std::uint32_t c = Colour(bytesPerPixel, on, Texture(x, y));
      // Low byte first.
      for (int i = 0; i < bytesPerPixel; ++i)
        row[x * bytesPerPixel + i] = static_cast<std::uint8_t>(c >> (8 * i));
    }
  }
  return p;
}

flicwriter::Picture BandsPicture(int frame, int width, int height) {
  flicwriter::Picture p = flicwriter::Picture::Filled(static_cast<std::uint16_t>(width),
                                                      static_cast<std::uint16_t>(height), 1, 0);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = p.Row(static_cast<std::uint16_t>(y));
    for (int x = 0; x < width; ++x) {
      // Bands of 160 pixels, slanted and moving right by 8 pixels a frame.
      const int band = (x + y / 4 + 8 * frame) / 160;
      // At x 0, y 100, frame 20 the band is 185 / 160 = 1 and the index 16 + 23 + 1 = 40.
      row[x] = static_cast<std::uint8_t>(16 + 23 * band + y / 96);
    }
  }
  return p;
}

}  // namespace bench
