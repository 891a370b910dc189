// Writes the animations the DOS tests play: every depth at the screen sizes the viewer chooses
// modes for, a 10-frame file for the pacing test and a file whose second frame has a bad magic.
// Each picture changes from frame to frame, so the delta chunks draw.
#include <cstdio>
#include <string>

#include "tools/flicwriter/flic_writer.h"

namespace {

using flicwriter::Flic;
using flicwriter::Frame;
using flicwriter::Picture;

// Diagonal bands that move with the frame number; bytes per pixel from the depth.
Picture Bands(std::uint16_t width, std::uint16_t height, std::uint16_t depth, int frame) {
  const std::uint16_t bytes = depth == 8 ? 1 : depth == 24 ? 3 : 2;
  Picture p = Picture::Filled(width, height, bytes, 0);
  for (std::uint16_t y = 0; y < height; ++y) {
    std::uint8_t* row = p.Row(y);
    for (std::uint16_t x = 0; x < width; ++x) {
      const unsigned v = (x + y + frame * 7u) / 4;
      for (std::uint16_t b = 0; b < bytes; ++b)
        row[x * bytes + b] = static_cast<std::uint8_t>(v * (b + 1) + b * 40);
    }
  }
  return p;
}

std::vector<std::uint8_t> Palette() {
  std::vector<std::uint8_t> rgb(768);
  for (int i = 0; i < 256; ++i) {
    rgb[3 * i] = static_cast<std::uint8_t>(i);
    rgb[3 * i + 1] = static_cast<std::uint8_t>(255 - i);
    rgb[3 * i + 2] = static_cast<std::uint8_t>(i * 3);
  }
  return rgb;
}

// Frame 0 whole, then deltas, then the ring frame back to frame 0.
Flic Animation(std::uint16_t width, std::uint16_t height, std::uint16_t depth, int frames,
               std::uint32_t speed) {
  Flic flic;
  flic.width = width;
  flic.height = height;
  flic.depth = depth;
  flic.speed = speed;
  Picture previous = Bands(width, height, depth, 0);
  Frame first;
  if (depth == 8) first.chunks.push_back(flicwriter::FullPalette256(Palette()));
  first.chunks.push_back(depth == 8 ? flicwriter::ByteRun(previous) : flicwriter::DeepBrun(previous));
  flic.records.push_back(first);
  const Picture start = previous;
  for (int i = 1; i <= frames; ++i) {
    const Picture next = i == frames ? start : Bands(width, height, depth, i);
    Frame f;
    f.chunks.push_back(depth == 8 ? flicwriter::DeltaFlc(previous, next)
                                  : flicwriter::DeepLc(previous, next));
    flic.records.push_back(f);
    previous = next;
  }
  return flic;
}

void Write(const std::string& path, const Flic& flic) {
  flicwriter::WriteFile(path, flicwriter::Serialize(flic));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: make_dos_animations OUTDIR\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  Write(dir + "v8_320.flc", Animation(320, 200, 8, 3, 0));
  Write(dir + "v8_640.flc", Animation(640, 480, 8, 3, 0));
  Write(dir + "v8_1024.flc", Animation(1024, 768, 8, 3, 0));
  Write(dir + "h16_640.flc", Animation(640, 480, 16, 3, 0));
  Write(dir + "h16_800.flc", Animation(800, 600, 16, 3, 0));
  Write(dir + "t24_320.flc", Animation(320, 200, 24, 3, 0));
  Write(dir + "t24_640.flc", Animation(640, 480, 24, 3, 0));
  Write(dir + "t24_800.flc", Animation(800, 600, 24, 3, 0));
  Write(dir + "pace10.flc", Animation(64, 40, 8, 10, 0));
  Flic bad = Animation(64, 40, 8, 3, 0);
  bad.records[1].magic = 0x1234;
  Write(dir + "badframe.flc", bad);
  return 0;
}
