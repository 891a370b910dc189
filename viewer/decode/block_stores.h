// The decoders' short block stores: literal copies and fills of a repeated 16-bit word. Most
// runs of delta data are a few bytes long and of no predictable length, so each store of up to
// 32 bytes is four overlapping moves of one width, 2 bytes below 8 bytes and 8 bytes from there
// on: a length costs at most one mispredicted size test, where a library call or a loop would
// cost several. The moves and the stores are always inlined: each packet loop holds its own copy.
#pragma once

#include <cstdint>
#include <cstring>

#include "common/little_endian.h"

namespace block_stores {

// Offset of the k-th of four moves of `width` bytes that together cover `bytes` bytes
// (width <= bytes <= 4 * width): k widths in, but never past the end.
[[gnu::always_inline]] inline std::uint32_t MoveOffset(std::uint32_t k, std::uint32_t width,
                                                       std::uint32_t bytes) {
  return k * width < bytes - width ? k * width : bytes - width;
}

template <typename Word>
[[gnu::always_inline]] inline void CopyFour(std::uint8_t* destination, const std::uint8_t* source,
                                            std::uint32_t bytes) {
  constexpr std::uint32_t kWidth = sizeof(Word);
  const std::uint32_t o1 = MoveOffset(1, kWidth, bytes);
  const std::uint32_t o2 = MoveOffset(2, kWidth, bytes);
  const std::uint32_t o3 = bytes - kWidth;
  Word w0, w1, w2, w3;
  std::memcpy(&w0, source, kWidth);
  std::memcpy(&w1, source + o1, kWidth);
  std::memcpy(&w2, source + o2, kWidth);
  std::memcpy(&w3, source + o3, kWidth);
  std::memcpy(destination, &w0, kWidth);
  std::memcpy(destination + o1, &w1, kWidth);
  std::memcpy(destination + o2, &w2, kWidth);
  std::memcpy(destination + o3, &w3, kWidth);
}

template <typename Word>
[[gnu::always_inline]] inline void FillFour(std::uint8_t* destination, Word pattern, std::uint32_t bytes) {
  constexpr std::uint32_t kWidth = sizeof(Word);
  std::memcpy(destination, &pattern, kWidth);
  std::memcpy(destination + MoveOffset(1, kWidth, bytes), &pattern, kWidth);
  std::memcpy(destination + MoveOffset(2, kWidth, bytes), &pattern, kWidth);
  std::memcpy(destination + bytes - kWidth, &pattern, kWidth);
}

}  // namespace block_stores

// Copies `bytes` bytes. A long copy is the library's: where the compiler can bound the count
// (a literal of at most 128 values) it would otherwise expand it into a string instruction,
// whose start-up costs more than the short copies this serves; the empty asm hides the bound.
[[gnu::always_inline]] inline void CopyBytes(std::uint8_t* destination, const std::uint8_t* source,
                                             std::uint32_t bytes) {
  if (bytes > 32) {
    asm("" : "+r"(bytes));
    std::memcpy(destination, source, bytes);
  } else if (bytes >= 8) {
    block_stores::CopyFour<std::uint64_t>(destination, source, bytes);
  } else if (bytes >= 2) {
    block_stores::CopyFour<std::uint16_t>(destination, source, bytes);
  } else if (bytes == 1) {
    destination[0] = source[0];
  }
}

// Stores `bytes` bytes of `value`: a long fill by the library (the bound hidden as in CopyBytes),
// a short one as four overlapping moves.
inline void FillBytes(std::uint8_t* destination, std::uint8_t value, std::uint32_t bytes) {
  if (bytes > 32) {
    asm("" : "+r"(bytes));
    std::memset(destination, value, bytes);
  } else if (bytes >= 8) {
    block_stores::FillFour<std::uint64_t>(destination, value * 0x0101'0101'0101'0101u, bytes);
  } else if (bytes >= 2) {
    block_stores::FillFour<std::uint16_t>(destination, static_cast<std::uint16_t>(value * 0x0101u), bytes);
  } else if (bytes == 1) {
    destination[0] = value;
  }
}

// Stores `bytes` bytes of the word's pattern: low, high, low, high, ... An odd count ends with
// the low byte. The moves of the even part start at even offsets, so each one keeps the phase.
[[gnu::always_inline]] inline void FillWordPattern(std::uint8_t* destination, std::uint16_t word,
                                                   std::uint32_t bytes) {
  // One multiply: the compiler would otherwise spell this constant's product as shifts and adds,
  // several instructions per fill; the empty asm keeps the constant opaque to it.
  std::uint64_t spread = 0x0001'0001'0001'0001u;
  asm("" : "+r"(spread));
  const std::uint64_t pattern = std::uint64_t{word} * spread;
  const std::uint32_t even = bytes & ~1u;
  if (even > 32) {
    // Two moves per step; the last 0..14 bytes by two moves that end at `even`, whose start is
    // even and lies within the fill.
    for (std::uint32_t i = 0; i + 16 <= even; i += 16) {
      std::memcpy(destination + i, &pattern, 8);
      std::memcpy(destination + i + 8, &pattern, 8);
    }
    std::memcpy(destination + even - 16, &pattern, 8);
    std::memcpy(destination + even - 8, &pattern, 8);
  } else if (even >= 8) {
    block_stores::FillFour<std::uint64_t>(destination, pattern, even);
  } else if (even >= 2) {
    block_stores::FillFour<std::uint16_t>(destination, word, even);
  }
  if (bytes & 1) destination[bytes - 1] = static_cast<std::uint8_t>(word);
}

// The kValue bytes of a pixel value, the first in the lowest byte.
template <std::uint32_t kValue>
[[gnu::always_inline]] inline std::uint32_t PixelValue(const std::uint8_t* value) {
  std::uint32_t pixel = value[0];
  if constexpr (kValue > 1) pixel |= std::uint32_t{value[1]} << 8;
  if constexpr (kValue > 2) pixel |= std::uint32_t{value[2]} << 16;
  return pixel;
}

// 8 bytes of a 3-byte pixel repeated, from the pixel's byte 0.
[[gnu::always_inline]] inline std::uint64_t ThreeBytePattern(std::uint64_t pixel) {
  return pixel | pixel << 24 | pixel << 48;
}

// The same 8 bytes begun at the pixel's byte `phase` (0 to 2): the pattern shifted down by the
// phase, its top bytes filled from its start, with which the bytes they overlap agree.
[[gnu::always_inline]] inline std::uint64_t PhasedPattern(std::uint64_t pattern, std::uint32_t phase) {
  return pattern >> (8 * phase) | pattern << (48 - 8 * phase);
}

// Stores `bytes` bytes of one pixel repeated: kValue bytes from `value`, widened to kPixel with a
// byte 0 (3 to 4 for 32-bit screens); the last pixel may be cut. Wide stores of the pattern: at
// 3 bytes per pixel each 8-byte store holds two pixels and the next one's first two bytes, which
// the following store writes again with the same values. kWholePixels: `bytes` is a whole
// number of pixels, which lets 3-byte fills end without testing their rest.
template <std::uint32_t kValue, std::uint32_t kPixel, bool kWholePixels = false>
inline void FillPixelPattern(std::uint8_t* destination, const std::uint8_t* value, std::uint32_t bytes) {
  if constexpr (kPixel == 1) {
    FillBytes(destination, value[0], bytes);
  } else if constexpr (kPixel == 2) {
    FillWordPattern(destination, static_cast<std::uint16_t>(PixelValue<2>(value)), bytes);
  } else {
    static_assert(kValue == 3 && (kPixel == 3 || kPixel == 4), "pixels of 3 bytes, or 3 widened to 4");
    const std::uint64_t pixel = PixelValue<3>(value);
    const std::uint64_t pattern = kPixel == 4 ? pixel | pixel << 32 : ThreeBytePattern(pixel);
    constexpr std::uint32_t kStep = 8 / kPixel * kPixel;  // whole pixels per store: 6 or 8 bytes
    std::uint32_t i = 0;
    if constexpr (kPixel == 3) {
      if (bytes >= 8) {
        // Stores 6 bytes apart, then one that ends the fill, its pattern started at the phase of
        // its first byte ((bytes - 8) % 3, which is 1 for whole pixels): no tests of the last few
        // bytes' count.
        for (; i + 8 < bytes; i += kStep) std::memcpy(destination + i, &pattern, 8);
        const std::uint64_t last = PhasedPattern(pattern, kWholePixels ? 1 : (bytes + 1) % 3);
        std::memcpy(destination + bytes - 8, &last, 8);
        return;
      }
      if constexpr (kWholePixels) {
        // One or two pixels: two overlapping stores, the second from the pattern's byte 2 on.
        if (bytes == 6) {
          const auto first = static_cast<std::uint32_t>(pattern);
          const auto second = static_cast<std::uint32_t>(pattern >> 16);
          std::memcpy(destination, &first, 4);
          std::memcpy(destination + 2, &second, 4);
        } else if (bytes == 3) {
          const auto first = static_cast<std::uint16_t>(pattern);
          std::memcpy(destination, &first, 2);
          destination[2] = value[2];
        }
        return;
      }
    }
    for (; i + 8 <= bytes; i += kStep) std::memcpy(destination + i, &pattern, 8);
    // The last 0..7 bytes, from the pattern's start (i is a whole number of pixels).
    const std::uint32_t rest = bytes - i;
    std::uint8_t* end = destination + i;
    std::uint64_t tail = pattern;
    if (rest & 4) {
      const auto four = static_cast<std::uint32_t>(tail);
      std::memcpy(end, &four, 4);
      end += 4;
      tail >>= 32;
    }
    if (rest & 2) {
      const auto two = static_cast<std::uint16_t>(tail);
      std::memcpy(end, &two, 2);
      end += 2;
      tail >>= 16;
    }
    if (rest & 1) *end = static_cast<std::uint8_t>(tail);
  }
}

// FillPixelPattern with the pixel's size taken at run time: 1, 2, 3, or 4 (3 bytes widened).
inline void FillPixels(std::uint8_t* destination, const std::uint8_t* value, std::uint32_t pixelBytes,
                       std::uint32_t bytes) {
  switch (pixelBytes) {
    case 1:
      FillPixelPattern<1, 1>(destination, value, bytes);
      break;
    case 2:
      FillPixelPattern<2, 2>(destination, value, bytes);
      break;
    case 3:
      FillPixelPattern<3, 3>(destination, value, bytes);
      break;
    default:
      FillPixelPattern<3, 4>(destination, value, bytes);
      break;
  }
}

// FillPixels out of line, for the paths that take the pixel size at run time (the reader path's
// delta rows, the run-length packets at a load's end): few packets beside the rest, where a copy
// of its four fills in each would cost some 700 bytes.
[[gnu::noinline]] inline void FillPixelsOutOfLine(std::uint8_t* destination, const std::uint8_t* value,
                                                  std::uint32_t pixelBytes, std::uint32_t bytes) {
  FillPixels(destination, value, pixelBytes, bytes);
}

// Overlong stores: 32 bytes whatever the packet's length, for a row whose bytes past a short
// packet are written again by the packets after it or put back from a saved copy of the row. One
// length class for every packet of up to 32 bytes: no test of its length.
inline constexpr std::uint32_t kOverlongBytes = 32;

// 16 bytes held in a register; an array would also be written to the stack.
using OverlongHalf = std::uint64_t __attribute__((vector_size(16)));

// The 32 bytes from `source` on.
[[gnu::always_inline]] inline void CopyOverlong(std::uint8_t* destination, const std::uint8_t* source) {
  OverlongHalf low, high;
  std::memcpy(&low, source, 16);
  std::memcpy(&high, source + 16, 16);
  std::memcpy(destination, &low, 16);
  std::memcpy(destination + 16, &high, 16);
}

// The factor that repeats a pixel of kPixel bytes (1, 2, or 3 widened to 4) over 8 bytes.
template <std::uint32_t kPixel>
inline constexpr std::uint64_t kPixelSpread = kPixel == 1   ? 0x0101'0101'0101'0101u
                                              : kPixel == 2 ? 0x0001'0001'0001'0001u
                                                            : 0x0000'0001'0000'0001u;

// 32 bytes of FillPixelPattern's pattern: kValue bytes from `value`, widened to kPixel (1, 2, or
// 3 widened to 4; 3-byte pixels have FillThreeByteRun), repeated by a multiply by `spread`
// (kPixelSpread<kPixel>). A caller that stores many keeps `spread` in a register, opaque to the
// compiler, which would otherwise spell the 2-byte product as shifts and adds.
template <std::uint32_t kValue, std::uint32_t kPixel>
[[gnu::always_inline]] inline void FillOverlong(std::uint8_t* destination, const std::uint8_t* value,
                                                std::uint64_t spread = kPixelSpread<kPixel>) {
  static_assert(kPixel != 3, "3-byte pixels repeat every 3 bytes, not in halves of 16");
  const std::uint64_t pattern = PixelValue<kValue>(value) * spread;
  const OverlongHalf half = {pattern, pattern};
  std::memcpy(destination, &half, 16);
  std::memcpy(destination + 16, &half, 16);
}

// Stores the first `bytes` bytes of 3-byte pixel values widened to 4 (each value's three bytes,
// then a byte 0) from `destination` on; reads only the values those bytes hold.
inline void WidenPixels(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t bytes) {
  const std::uint32_t whole = bytes / 4;
  std::uint32_t i = 0;
  // A value read as the 4 bytes from its start while another value follows, the fourth cleared.
  for (; i + 1 < whole; ++i) StoreU32(destination + 4 * i, LoadU32(source + 3 * i) & 0x00FFFFFFu);
  for (; i < whole; ++i) {
    std::memcpy(destination + 4 * i, source + 3 * i, 3);
    destination[4 * i + 3] = 0;
  }
  if (bytes % 4 != 0) std::memcpy(destination + 4 * whole, source + 3 * whole, bytes % 4);
}

// The first `bytes` bytes of literal pixel values: copied, or each 3-byte value widened to 4.
inline void StorePixels(std::uint8_t* destination, const std::uint8_t* values, bool widened,
                        std::uint32_t bytes) {
  if (widened) {
    WidenPixels(destination, values, bytes);
  } else {
    CopyBytes(destination, values, bytes);
  }
}
