// Writes the benchmark animations with the project's FLIC writer, one file per kind of animation:
// deltas (frame 0 whole, then one delta per frame up to the ring frame) and full frames (every
// frame whole) at the sizes and depths the viewer plays.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_pictures.h"
#include "tools/flicwriter/flic_writer.h"

namespace {

using flicwriter::Chunk;
using flicwriter::Flic;
using flicwriter::Frame;
using flicwriter::Picture;

enum class Content : std::uint8_t {
  Deltas,      // balls: BYTE_RUN / DEEP_BRUN, then DELTA_FLC (8 bits) or DEEP_LC
  FullFrames,  // balls: every frame a BYTE_RUN / DEEP_BRUN
  Bands,       // wide bands: every frame a BYTE_RUN of long runs (8 bits)
  FliDeltas,   // an FLI file: BYTE_RUN, then DELTA_FLI (320x200, 8 bits)
};

struct Kind {
  const char* name;
  std::uint16_t width;
  std::uint16_t height;
  std::uint16_t depth;
  Content content;
};

// The benchmark set. (24-bit animations play only up to 640x480.)
constexpr Kind kKinds[] = {
    {"balls320x200.fli", 320, 200, 8, Content::FliDeltas},
    {"balls640x480x8.flc", 640, 480, 8, Content::Deltas},
    {"balls1024x768x8.flc", 1024, 768, 8, Content::Deltas},
    {"bands640x480x8.flc", 640, 480, 8, Content::Bands},
    {"balls640x480x16.flc", 640, 480, 16, Content::Deltas},
    {"balls800x600x16.flc", 800, 600, 16, Content::Deltas},
    {"full640x480x16.flc", 640, 480, 16, Content::FullFrames},
    {"full800x600x16.flc", 800, 600, 16, Content::FullFrames},
    {"balls640x480x24.flc", 640, 480, 24, Content::Deltas},
    {"full640x480x24.flc", 640, 480, 24, Content::FullFrames},
};

// Full-frame files hold fewer frames (every 5th picture of the balls' pass), so that they stay
// a few megabytes each.
constexpr int kFullFrames = 12;
constexpr int kFullFrameStep = bench::kBallFrames / kFullFrames;

// A palette with distinct neighbours, so that the texture's index steps show: 0..255 values, or
// 0..63 for an FLI's COLOR_64.
std::vector<std::uint8_t> Palette(bool sixBits) {
  std::vector<std::uint8_t> rgb(768);
  for (int i = 0; i < 256; ++i) {
    rgb[3 * i] = static_cast<std::uint8_t>(i);
    rgb[3 * i + 1] = static_cast<std::uint8_t>(255 - i);
    rgb[3 * i + 2] = static_cast<std::uint8_t>(i * 5);
  }
  if (sixBits)
    for (std::uint8_t& v : rgb) v = static_cast<std::uint8_t>(v >> 2);
  return rgb;
}

Picture PictureOf(const Kind& kind, int frame) {
  if (kind.content == Content::Bands) return bench::BandsPicture(frame, kind.width, kind.height);
  return bench::BallsPicture(frame, kind.width, kind.height, kind.depth / 8);
}

Chunk Whole(const Kind& kind, const Picture& picture) {
  return kind.depth == 8 ? flicwriter::ByteRun(picture) : flicwriter::DeepBrun(picture);
}

Chunk Delta(const Kind& kind, const Picture& previous, const Picture& next) {
  if (kind.content == Content::FliDeltas) return flicwriter::DeltaFli(previous, next);
  return kind.depth == 8 ? flicwriter::DeltaFlc(previous, next) : flicwriter::DeepLc(previous, next);
}

Flic Animate(const Kind& kind) {
  const bool fli = kind.content == Content::FliDeltas;
  const bool whole = kind.content == Content::FullFrames || kind.content == Content::Bands;
  Flic flic;
  flic.magic = fli ? 0xAF11 : 0xAF12;
  flic.width = kind.width;
  flic.height = kind.height;
  flic.depth = kind.depth;
  flic.speed = fli ? 3 : 40;  // FLI: 1/70 s
  const int frames = kind.content == Content::FullFrames ? kFullFrames : bench::kBallFrames;
  const int step = kind.content == Content::FullFrames ? kFullFrameStep : 1;
  Picture previous = PictureOf(kind, 0);
  Frame first;
  if (kind.depth == 8)
    first.chunks.push_back(fli ? flicwriter::Color64({{0, Palette(true)}})
                               : flicwriter::FullPalette256(Palette(false)));
  first.chunks.push_back(Whole(kind, previous));
  flic.records.push_back(first);
  // Records 1..frames; the last, the ring frame, shows frame 0 again.
  for (int i = 1; i <= frames; ++i) {
    const Picture next = PictureOf(kind, (i % frames) * step);
    Frame f;
    f.chunks.push_back(whole ? Whole(kind, next) : Delta(kind, previous, next));
    flic.records.push_back(f);
    previous = next;
  }
  return flic;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: make_bench_animations OUTDIR\n");
    return 1;
  }
  const std::string dir = argv[1];
  for (const Kind& kind : kKinds) {
    const std::string path = dir + "/" + kind.name;
    flicwriter::WriteFile(path, flicwriter::Serialize(Animate(kind)));
    std::printf("wrote %s\n", path.c_str());
  }
  return 0;
}
