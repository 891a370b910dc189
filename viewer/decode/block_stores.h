// The decoders' short block stores: literal copies and fills of a repeated 16-bit word. Most
// runs of delta data are a few bytes long and of no predictable length, so each store of up to
// 32 bytes is four overlapping moves of one width, 2 bytes below 8 bytes and 8 bytes from there
// on: a length costs at most one mispredicted size test, where a library call or a loop would
// cost several. The helpers are always inlined, so a build for size keeps them as fast.
#pragma once

#include <cstdint>
#include <cstring>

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

// Copies `bytes` bytes.
[[gnu::always_inline]] inline void CopyBytes(std::uint8_t* destination, const std::uint8_t* source,
                                             std::uint32_t bytes) {
  if (bytes > 32) {
    std::memcpy(destination, source, bytes);
  } else if (bytes >= 8) {
    block_stores::CopyFour<std::uint64_t>(destination, source, bytes);
  } else if (bytes >= 2) {
    block_stores::CopyFour<std::uint16_t>(destination, source, bytes);
  } else if (bytes == 1) {
    destination[0] = source[0];
  }
}

// Stores `bytes` bytes of the word's pattern: low, high, low, high, ... An odd count ends with
// the low byte. The moves of the even part start at even offsets, so each one keeps the phase.
[[gnu::always_inline]] inline void FillWordPattern(std::uint8_t* destination, std::uint16_t word,
                                                   std::uint32_t bytes) {
  const std::uint64_t pattern = std::uint64_t{word} * 0x0001'0001'0001'0001u;
  const std::uint32_t even = bytes & ~1u;
  if (even > 32) {
    std::uint32_t i = 0;
    for (; i + 8 <= even; i += 8) std::memcpy(destination + i, &pattern, 8);
    if (i < even) std::memcpy(destination + even - 8, &pattern, 8);
  } else if (even >= 8) {
    block_stores::FillFour<std::uint64_t>(destination, pattern, even);
  } else if (even >= 2) {
    block_stores::FillFour<std::uint16_t>(destination, word, even);
  }
  if (bytes & 1) destination[bytes - 1] = static_cast<std::uint8_t>(word);
}
