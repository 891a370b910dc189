// Writes the seed corpora of flicmake's GIF and PNG readers with the flicmake tests' own writers:
// GIFs with global and local colour tables, transparency, every disposal, interlace and images
// reaching past the screen; PNGs of every kind the tests write, small and at the size limit.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/flicmake/test_images.h"

namespace {

using flicmaketest::Bytes;
using flicmaketest::Gif;
using flicmaketest::GifImage;
using flicmaketest::PngKind;

// Byte i is i * step modulo `modulo`, so each value stays below `modulo`, which must be 1 to 256
// for the cast to a byte to keep it whole.
Bytes Ramp(std::size_t count, int step, int modulo) {
  Bytes bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i * step % modulo);
  return bytes;
}

// The indices run in steps of 3 modulo `colours` (0, 3, 2, 1, 0 for 4 colours), so none points
// past a colour table of that many entries.
GifImage Image(int left, int top, int width, int height, int colours) {
  GifImage image;
  image.left = left;
  image.top = top;
  image.width = width;
  image.height = height;
  image.indices = Ramp(static_cast<std::size_t>(width) * height, 3, colours);
  return image;
}

void WriteGifs(const std::filesystem::path& dir) {
  Gif plain{16, 12, Ramp(16 * 3, 17, 256), {Image(0, 0, 16, 12, 16)}};
  Gif layered{20, 10, Ramp(4 * 3, 80, 256), {Image(0, 0, 20, 10, 4)}};
  for (int disposal = 0; disposal < 4; ++disposal) {
    GifImage image = Image(disposal * 3, disposal, 9, 7, 4);
    image.disposal = disposal;
    // Indices 0 to 3 all occur in these 4-colour pictures, so each of the four has some
    // see-through pixels.
    image.transparent = disposal % 4;
    image.delayCs = disposal;
    layered.images.push_back(image);
  }
  GifImage local = Image(14, 6, 10, 8, 8);  // reaches past the screen's right and bottom edges
  local.localPalette = Ramp(8 * 3, 31, 256);
  local.interlaced = true;
  layered.images.push_back(local);
  // The picture brings its own colour table, so it needs no global one; moved to the corner, its
  // 10 columns still pass the 8-wide screen by 2.
  Gif noGlobal{8, 8, std::nullopt, {local}};
  noGlobal.images[0].left = 0;
  noGlobal.images[0].top = 0;
  // With 19 rows the four interlace passes are uneven: 3, 2, 5 and 9 rows.
  Gif interlaced{5, 19, Ramp(2 * 3, 255, 256), {Image(0, 0, 5, 19, 2)}};
  interlaced.images[0].interlaced = true;
  const Gif gifs[] = {plain, layered, noGlobal, interlaced};
  for (std::size_t i = 0; i < std::size(gifs); ++i)
    flicmaketest::WriteGif((dir / ("writer" + std::to_string(i) + ".gif")).string(), gifs[i]);
}

void WritePngs(const std::filesystem::path& dir) {
  // Bytes per pixel, in the order of `kinds`: a palette pixel is one index, a 16-bit RGB pixel
  // three samples of two bytes.
  const int channels[] = {3, 4, 1, 2, 1, 6};
  const PngKind kinds[] = {PngKind::kRgb,       PngKind::kRgba,    PngKind::kGrey,
                           PngKind::kGreyAlpha, PngKind::kPalette, PngKind::kRgb16};
  // The last width is one pixel more than the second's 1024.
  const int sizes[][2] = {{7, 5}, {1024, 1}, {1, 768}, {1025, 1}};
  for (std::size_t k = 0; k < std::size(kinds); ++k) {
    for (const auto& size : sizes) {
      const std::size_t samples = static_cast<std::size_t>(size[0]) * size[1] * channels[k];
      const std::string name = "writer" + std::to_string(k) + "_" + std::to_string(size[0]) + "x" +
                               std::to_string(size[1]) + ".png";
      // Index bytes can take any value up to 255, hence a palette of 256 colours.
      flicmaketest::WritePng((dir / name).string(), size[0], size[1], kinds[k], Ramp(samples, 7, 256),
                             Ramp(256 * 3, 13, 256));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s GIF_DIR PNG_DIR\n", argv[0]);
    return 2;
  }
  // Both directories must exist before the writers put files there; one that already exists is no
  // error.
  std::filesystem::create_directories(argv[1]);
  std::filesystem::create_directories(argv[2]);
  WriteGifs(argv[1]);
  WritePngs(argv[2]);
  return 0;
}
