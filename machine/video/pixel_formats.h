// Conversions of the card's pixel formats to 8-bit RGB, shared by the window, the terminal and
// the export tool: 6-bit DAC entries, RGB555 and RGB565 words, and blue-green-red byte order.
#pragma once

#include <cstdint>

namespace machine {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
};

inline std::uint8_t Expand6(std::uint8_t v) {
  v &= 0x3F;
  return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}
inline std::uint8_t Expand5(std::uint8_t v) {
  v &= 0x1F;
  return static_cast<std::uint8_t>((v << 3) | (v >> 2));
}

inline Rgb FromDac(const std::uint8_t* dac, std::uint8_t index) {
  const std::uint8_t* e = dac + 3 * index;
  return {Expand6(e[0]), Expand6(e[1]), Expand6(e[2])};
}
// Little-endian 16-bit words.
inline Rgb FromRgb555(const std::uint8_t* p) {
  const std::uint16_t w = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
  return {Expand5(static_cast<std::uint8_t>(w >> 10)), Expand5(static_cast<std::uint8_t>(w >> 5)),
          Expand5(static_cast<std::uint8_t>(w))};
}
inline Rgb FromRgb565(const std::uint8_t* p) {
  const std::uint16_t w = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
  return {Expand5(static_cast<std::uint8_t>(w >> 11)), Expand6(static_cast<std::uint8_t>(w >> 5)),
          Expand5(static_cast<std::uint8_t>(w))};
}
// 24- and 32-bit pixels: blue, green, red[, unused].
inline Rgb FromBgr(const std::uint8_t* p) { return {p[2], p[1], p[0]}; }

// One pixel of a screen of `bitsPerPixel` at `p`; `dac` is used by 8-bit screens.
inline Rgb PixelToRgb(std::uint16_t bitsPerPixel, const std::uint8_t* p, const std::uint8_t* dac) {
  switch (bitsPerPixel) {
    case 8:
      return FromDac(dac, *p);
    case 15:
      return FromRgb555(p);
    case 16:
      return FromRgb565(p);
    default:
      return FromBgr(p);
  }
}

}  // namespace machine
