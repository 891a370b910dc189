// Writes the benchmark animations with the project's FLIC writer: 640x480 at 8 bits and 800x600
// at 16 bits, frame 0 whole, then one delta per frame up to the ring frame.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_pictures.h"
#include "tools/flicwriter/flic_writer.h"

namespace {

using flicwriter::Flic;
using flicwriter::Frame;
using flicwriter::Picture;

// A palette with distinct neighbours, so that the texture's index steps show.
std::vector<std::uint8_t> Palette() {
  std::vector<std::uint8_t> rgb(768);
  for (int i = 0; i < 256; ++i) {
    rgb[3 * i] = static_cast<std::uint8_t>(i);
    rgb[3 * i + 1] = static_cast<std::uint8_t>(255 - i);
    rgb[3 * i + 2] = static_cast<std::uint8_t>(i * 5);
  }
  return rgb;
}

// 8 bits: COLOR_256, BYTE_RUN, then DELTA_FLC; 16 bits: DEEP_BRUN, then DEEP_LC.
Flic Animate(std::uint16_t width, std::uint16_t height, std::uint16_t depth) {
  Flic flic;
  flic.width = width;
  flic.height = height;
  flic.depth = depth;
  flic.speed = 40;
  const int bytesPerPixel = depth / 8;
  const bool indexed = depth == 8;
  Picture previous = bench::BallsPicture(0, width, height, bytesPerPixel);
  Frame first;
  if (indexed) first.chunks.push_back(flicwriter::FullPalette256(Palette()));
  first.chunks.push_back(indexed ? flicwriter::ByteRun(previous) : flicwriter::DeepBrun(previous));
  flic.records.push_back(first);
  for (int i = 1; i <= bench::kBallFrames; ++i) {
    const Picture next = bench::BallsPicture(i, width, height, bytesPerPixel);
    Frame f;
    f.chunks.push_back(indexed ? flicwriter::DeltaFlc(previous, next) : flicwriter::DeepLc(previous, next));
    flic.records.push_back(f);
    previous = next;
  }
  return flic;
}

void Write(const std::string& path, const Flic& flic) {
  flicwriter::WriteFile(path, flicwriter::Serialize(flic));
  std::printf("wrote %s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: make_bench_animations OUTDIR\n");
    return 1;
  }
  const std::string dir = argv[1];
  Write(dir + "/balls640x480x8.flc", Animate(640, 480, 8));
  Write(dir + "/balls800x600x16.flc", Animate(800, 600, 16));
  return 0;
}
