// Writes the viewer fuzz targets' seed corpus: FLICs from the writer with every chunk type at every
// depth and on both display paths, and the files of the given directories, each behind every
// value of the byte that picks the card and the speed. With --programs, each FLIC is also written
// as a self-viewing program (a stand-in viewer, the FLIC, the trailer), as a page may be given one.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/test_cards.h"
#include "tools/flicwriter/flic_writer.h"

namespace {

using namespace flicwriter;

// A picture with runs, literals and a gradient, different for every `seed`.
Picture Pattern(std::uint16_t width, std::uint16_t height, std::uint16_t bytesPerPixel, int seed) {
  Picture p = Picture::Filled(width, height, bytesPerPixel, 0);
  for (std::uint16_t y = 0; y < height; ++y) {
    std::uint8_t* row = p.Row(y);
    for (std::size_t i = 0; i < std::size_t{width} * bytesPerPixel; ++i) {
      const std::size_t x = i / bytesPerPixel;
      row[i] = static_cast<std::uint8_t>(x < width / 3 ? seed : (x * 7 + y * 3 + seed * 11 + i) % 251);
    }
  }
  return p;
}

std::vector<std::uint8_t> Palette(int maxValue) {
  std::vector<std::uint8_t> rgb(768);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 5 % (maxValue + 1));
  return rgb;
}

Frame FrameOf(std::vector<Chunk> chunks) {
  Frame frame;
  frame.chunks = std::move(chunks);
  return frame;
}

// Frame 0 from a key chunk, then deltas, a copy, a stamp and the ring back to frame 0.
Flic Animation(std::uint16_t magic, std::uint16_t width, std::uint16_t height, std::uint16_t depth,
               Chunk (*key)(const Picture&), Chunk (*delta)(const Picture&, const Picture&),
               std::vector<Chunk> paletteChunks) {
  const std::uint16_t bytesPerPixel = depth == 8 ? 1 : depth == 24 ? 3 : 2;
  const Picture a = Pattern(width, height, bytesPerPixel, 1);
  const Picture b = Pattern(width, height, bytesPerPixel, 2);
  Flic flic;
  flic.magic = magic;
  flic.width = width;
  flic.height = height;
  flic.depth = depth;
  flic.speed = 2;
  paletteChunks.push_back(key(a));
  flic.records.push_back(FrameOf(paletteChunks));
  flic.records.push_back(FrameOf({delta(a, b), Pstamp(40)}));
  flic.records.push_back(FrameOf({FliCopy(a)}));
  flic.records.push_back(FrameOf({}));
  flic.records.push_back(FrameOf({delta(a, b)}));
  flic.records.push_back(FrameOf({delta(b, a)}));
  return flic;
}

std::vector<Bytes> WriterSeeds() {
  const std::vector<Chunk> palette256 = {FullPalette256(Palette(255)), Color256({{3, {1, 2, 3, 4, 5, 6}}})};
  const std::vector<Chunk> palette64 = {Color64({{0, Palette(63)}}), Color64({{250, {9, 9, 9}}})};
  std::vector<Flic> flics = {
      Animation(0xAF11, 320, 200, 8, ByteRun, DeltaFli, palette64),
      Animation(0xAF12, 320, 200, 8, ByteRun, DeltaFlc, palette256),
      Animation(0xAF12, 97, 61, 8, ByteRun, DeltaFlc, palette256),
      Animation(0xAF12, 700, 20, 8, ByteRun, DeltaFlc, palette256),
      Animation(0xAF12, 1000, 9, 8, ByteRun, DeltaFlc, palette64),
      Animation(0xAF12, 90, 50, 16, DeepBrun, DeepLc, {}),
      Animation(0xAF12, 90, 50, 16, DeepBrun, DeltaFlc, {}),
      Animation(0, 61, 33, 15, DeepBrun, DeepLc, {}),
      Animation(0xAF12, 700, 12, 16, DeepBrun, DeepLc, {}),
      Animation(0xAF12, 71, 40, 24, DeepBrun, DeepLc, {}),
      Animation(0xAF12, 400, 20, 24, DeepBrun, DeltaFlc, {}),
      // Full-width rows, some of which cross a bank boundary.
      Animation(0xAF12, 640, 100, 16, DeepBrun, DeepLc, {}),
      Animation(0xAF12, 640, 60, 24, DeepBrun, DeepLc, {}),
      Animation(0xAF12, 1024, 40, 8, ByteRun, DeltaFlc, palette256),
  };
  // Chunks the SVGA path does not know, and a prefix record before frame 0 of an FLC file.
  Flic unknown = Animation(0xAF12, 64, 32, 8, ByteRun, DeltaFlc, palette256);
  unknown.records[3].chunks = {Black(), Raw(kDeltaFli, {0, 0, 0, 0}), Raw(kDeepLc, {0, 0})};
  flics.push_back(unknown);
  Flic prefixed = Animation(0xAF12, 320, 200, 8, ByteRun, DeltaFlc, palette256);
  prefixed.prefix = {16, 0, 0, 0, 0x00, 0xF1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  flics.push_back(prefixed);
  Flic vgaBlack = Animation(0xAF11, 320, 200, 8, ByteRun, DeltaFli, palette64);
  vgaBlack.records[3].chunks = {Black(), Raw(kDeepBrun, {1, 2}), Raw(kDeepLc, {0, 0})};
  flics.push_back(vgaBlack);

  std::vector<Bytes> seeds;
  for (const Flic& flic : flics) seeds.push_back(Serialize(flic));
  return seeds;
}

// Every selector value: each card once at the animation's own speed and once with /S0.
void WriteVariants(const std::filesystem::path& out, const std::string& name, const Bytes& flic) {
  const std::size_t selectors = 2 * robustness::TestCards().size();
  for (std::size_t selector = 0; selector < selectors; ++selector) {
    Bytes input{static_cast<std::uint8_t>(selector)};
    input.insert(input.end(), flic.begin(), flic.end());
    WriteFile((out / (name + "." + std::to_string(selector))).string(), input);
  }
}

// The FLIC's variants, and with `programs` those of the FLIC as a self-viewing program too.
void WriteSeed(const std::filesystem::path& out, const std::string& name, const Bytes& flic, bool programs) {
  WriteVariants(out, name, flic);
  if (programs) WriteVariants(out, name + ".exe", SelfViewing({'M', 'Z', 0x90, 0x90}, flic));
}

}  // namespace

int main(int argc, char** argv) {
  const bool programs = argc > 1 && std::string(argv[1]) == "--programs";
  if (programs) {
    --argc;
    ++argv;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s [--programs] CORPUS_DIR [FLIC_DIR...]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  const std::vector<Bytes> seeds = WriterSeeds();
  for (std::size_t i = 0; i < seeds.size(); ++i)
    WriteSeed(out, "writer" + std::to_string(i), seeds[i], programs);
  for (int arg = 2; arg < argc; ++arg) {
    for (const auto& entry : std::filesystem::directory_iterator(argv[arg])) {
      if (entry.is_regular_file())
        WriteSeed(out, entry.path().filename().string(), ReadFile(entry.path()), programs);
    }
  }
  return 0;
}
