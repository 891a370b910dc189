/*
 * Builds a four-record FLIC from pseudo-random pictures and palettes, and works out separately
 * what a screen must show after each record. MakeAnimation keeps the pictures and 6-bit palettes
 * it feeds to the writer, indexed by record, and ExpectedRgb turns one such pair into RGB for a
 * given screen depth. The deltas build on one another, so the records make sense only in order.
 */
#include "tests/flicexport/export_animations.h"

#include <random>

#include "tests/flicwriter/random_pictures.h"

namespace exporttest {

namespace {

using flicwriter::Picture;

// Repeats the top bits in the low ones, so that 0 stays 0 and 63 becomes 255, where a plain shift
// would stop at 252. The mask lets callers pass a shifted word with higher fields still in it.
std::uint8_t Widen6(unsigned v) { return static_cast<std::uint8_t>(((v & 63) << 2) | ((v & 63) >> 4)); }
std::uint8_t Widen5(unsigned v) { return static_cast<std::uint8_t>(((v & 31) << 3) | ((v & 31) >> 2)); }

std::uint16_t PictureBytesPerPixel(std::uint16_t depth) {
  return depth == 24 ? 3 : depth == 15 || depth == 16 ? 2 : 1;
}

}  // namespace

std::uint16_t BytesPerPixelOfBits(std::uint16_t bits) { return static_cast<std::uint16_t>((bits + 7) / 8); }

Animation MakeAnimation(const ExportCase& c) {
  // Seeded from the case alone, so a case gives the same animation in each run; adding or
  // reordering draws changes what follows them.
  std::mt19937 rng(c.width * 7919u + c.height * 31u + c.depth);
  const bool paletted = PictureBytesPerPixel(c.depth) == 1;
  const std::uint16_t bpp = PictureBytesPerPixel(c.depth);

  std::vector<std::uint8_t> full(768);
  for (std::uint8_t& v : full) v = static_cast<std::uint8_t>(rng());
  std::vector<std::uint8_t> firstDac(768);
  for (std::size_t i = 0; i < 768; ++i) firstDac[i] = static_cast<std::uint8_t>(full[i] >> 2);
  // COLOR_64 packets: entries 10..14 and 18..19, values stored as they are.
  const std::vector<flicwriter::PaletteChange> changes = {
      {10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 63}}, {3, {20, 30, 40, 50, 60, 0}}};
  std::vector<std::uint8_t> secondDac = firstDac;
  std::size_t entry = 0;
  for (const auto& packet : changes) {
    // A skip counts from the end of the packet before: 0 + 10 = 10, five entries lead to 15, and
    // 15 + 3 = 18.
    entry += packet.skip;
    for (std::size_t i = 0; i < packet.rgb.size(); ++i) secondDac[entry * 3 + i] = packet.rgb[i];
    entry += packet.rgb.size() / 3;
  }

  const Picture a = testpictures::RandomPicture(rng, c.width, c.height, bpp);
  const Picture b = testpictures::Changed(rng, a);
  const Picture d = testpictures::Changed(rng, b);
  const auto delta = [&](const Picture& from, const Picture& to) {
    return paletted ? flicwriter::DeltaFlc(from, to) : flicwriter::DeepLc(from, to);
  };

  flicwriter::Flic flic;
  flic.magic = c.magic;
  flic.width = c.width;
  flic.height = c.height;
  flic.depth = c.depth;
  // A FLI file counts its speed in 1/70 second, an FLC in milliseconds, so 5 and 70 are nearly the
  // same pace.
  flic.speed = c.magic == 0xAF11 ? 5 : 70;
  flic.records.resize(4);
  flic.records[0].chunks = {flicwriter::FullPalette256(full),
                            paletted ? flicwriter::ByteRun(a) : flicwriter::DeepBrun(a)};
  flic.records[1].chunks = {flicwriter::Color64(changes), delta(a, b)};
  flic.records[2].chunks = {delta(b, d)};
  flic.records[3].chunks = {flicwriter::FullPalette256(full), flicwriter::FliCopy(a)};

  Animation animation;
  animation.file = flicwriter::Serialize(flic);
  animation.pictures = {a, b, d, a};
  // Record 2 has no palette chunk, so the second palette still holds there.
  animation.dacs = {firstDac, secondDac, secondDac, firstDac};
  return animation;
}

std::vector<std::uint8_t> ExpectedRgb(const Picture& picture, const std::vector<std::uint8_t>& dac,
                                      std::uint16_t screenBits) {
  std::vector<std::uint8_t> rgb;
  const std::uint16_t bpp = BytesPerPixelOfBits(screenBits);
  for (std::size_t at = 0; at + bpp <= picture.pixels.size(); at += bpp) {
    const std::uint8_t* p = picture.pixels.data() + at;
    // Low byte first; the second byte is read only when the pixel has one, which keeps the last
    // 8-bit pixel inside the buffer.
    const unsigned word = p[0] | (bpp > 1 ? p[1] << 8 : 0);
    switch (screenBits) {
      case 8:
        // With the second palette, pixel 10 reads values 30 to 32, which are 1, 2, 3, and gives 4,
        // 8, 12.
        rgb.insert(rgb.end(), {Widen6(dac[3 * p[0]]), Widen6(dac[3 * p[0] + 1]), Widen6(dac[3 * p[0] + 2])});
        break;
      case 15:
        rgb.insert(rgb.end(), {Widen5(word >> 10), Widen5(word >> 5), Widen5(word)});
        break;
      case 16:
        rgb.insert(rgb.end(), {Widen5(word >> 11), Widen6(word >> 5), Widen5(word)});
        break;
      default:  // blue, green, red
        rgb.insert(rgb.end(), {p[2], p[1], p[0]});
        break;
    }
  }
  return rgb;
}

}  // namespace exporttest
