// Writes the animations the browser tests play into a directory: three frames and a ring frame
// at 8, 16 and 24 bits (full-screen sizes, so the canvas shows the frame whole), one too wide
// for any screen mode, and one whose second frame record is damaged.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/flicwriter/flic_writer.h"

namespace {

using flicwriter::Picture;

std::uint16_t BytesPerPixel(std::uint16_t depth) { return depth == 8 ? 1 : depth == 16 ? 2 : 3; }

// Frame n: diagonal bands that move by n, with a different byte pattern per channel.
Picture Pattern(std::uint16_t width, std::uint16_t height, std::uint16_t depth, int n) {
  const std::uint16_t bytes = BytesPerPixel(depth);
  Picture picture = Picture::Filled(width, height, bytes, 0);
  for (std::uint16_t y = 0; y < height; ++y) {
    for (std::uint16_t x = 0; x < width; ++x) {
      for (std::uint16_t c = 0; c < bytes; ++c) {
        picture.Row(y)[x * bytes + c] = static_cast<std::uint8_t>((x * (c + 1) + y * (3 - c) + n * 37) / 4);
      }
    }
  }
  return picture;
}

std::vector<std::uint8_t> Palette() {
  std::vector<std::uint8_t> rgb(768);
  for (int i = 0; i < 256; ++i) {
    rgb[3 * i] = static_cast<std::uint8_t>(i);
    rgb[3 * i + 1] = static_cast<std::uint8_t>(255 - i);
    rgb[3 * i + 2] = static_cast<std::uint8_t>(i * 5);
  }
  return rgb;
}

// `frames` moving frames, the first whole, the others as deltas, and a ring frame back to the first.
flicwriter::Flic Animation(std::uint16_t width, std::uint16_t height, std::uint16_t depth, int frames,
                           std::uint32_t speed) {
  flicwriter::Flic flic;
  flic.width = width;
  flic.height = height;
  flic.depth = depth;
  flic.speed = speed;
  std::vector<Picture> pictures;
  for (int n = 0; n < frames; ++n) pictures.push_back(Pattern(width, height, depth, n));
  pictures.push_back(pictures.front());
  for (std::size_t n = 0; n < pictures.size(); ++n) {
    flicwriter::Frame frame;
    if (n == 0) {
      if (depth == 8) frame.chunks.push_back(flicwriter::FullPalette256(Palette()));
      frame.chunks.push_back(depth == 8 ? flicwriter::ByteRun(pictures[0])
                                        : flicwriter::DeepBrun(pictures[0]));
    } else {
      frame.chunks.push_back(depth == 8 ? flicwriter::DeltaFlc(pictures[n - 1], pictures[n])
                                        : flicwriter::DeepLc(pictures[n - 1], pictures[n]));
    }
    flic.records.push_back(frame);
  }
  return flic;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_web_animations DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  flicwriter::WriteFile(dir + "/depth8.flc", flicwriter::Serialize(Animation(320, 200, 8, 3, 40)));
  flicwriter::WriteFile(dir + "/depth16.flc", flicwriter::Serialize(Animation(640, 480, 16, 3, 40)));
  flicwriter::WriteFile(dir + "/depth24.flc", flicwriter::Serialize(Animation(320, 200, 24, 3, 40)));
  flicwriter::WriteFile(dir + "/wide.flc", flicwriter::Serialize(Animation(1025, 768, 8, 1, 40)));
  flicwriter::Flic damaged = Animation(320, 200, 8, 3, 40);
  damaged.records[1].magic = 0x1234;
  flicwriter::WriteFile(dir + "/damaged.flc", flicwriter::Serialize(damaged));
  return 0;
}
