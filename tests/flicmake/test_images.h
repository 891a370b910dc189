// Input files for the flicmake tests, written with giflib's and libpng's own writers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace flicmaketest {

using Bytes = std::vector<std::uint8_t>;

struct GifImage {
  int left = 0, top = 0, width = 0, height = 0;
  Bytes indices;                      // width * height, rows top to bottom
  std::optional<Bytes> localPalette;  // 3 bytes per entry, a power of two entries
  int disposal = 0;                   // giflib's DISPOSE_* values
  int transparent = -1;
  int delayCs = 10;
  bool interlaced = false;
};

struct Gif {
  int width = 0, height = 0;
  std::optional<Bytes> globalPalette;
  std::vector<GifImage> images;
};

// Throws std::runtime_error when giflib cannot write the file.
void WriteGif(const std::string& path, const Gif& gif);

enum class PngKind { kRgb, kRgba, kGrey, kGreyAlpha, kPalette, kRgb16 };

// `samples`: the image's samples in PNG order (for kRgb16, 16-bit values stored high byte first);
// `palette` for kPalette.
void WritePng(const std::string& path, int width, int height, PngKind kind, const Bytes& samples,
              const Bytes& palette = {});

}  // namespace flicmaketest
