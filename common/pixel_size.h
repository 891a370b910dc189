// The bytes one pixel of a given bit depth takes in video memory: 15-bit pixels take 2 bytes,
// as 16-bit ones do.
#pragma once

#include <cstdint>

inline constexpr std::uint16_t BytesPerPixelOf(std::uint16_t bitsPerPixel) {
  return static_cast<std::uint16_t>((bitsPerPixel + 7) / 8);
}
