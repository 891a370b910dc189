// The decoders' short block stores: literal copies and fills of a repeated 16-bit word, done as
// a few overlapping 8-, 4- or 2-byte moves instead of a library call, since most runs of delta
// data are only a few bytes long.
#pragma once

#include <cstdint>
#include <cstring>

// Copies `bytes` bytes; the two moves of a size class overlap in the middle.
inline void CopyBytes(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t bytes) {
  if (bytes > 16) {
    std::memcpy(destination, source, bytes);
  } else if (bytes >= 8) {
    std::uint64_t head, tail;
    std::memcpy(&head, source, 8);
    std::memcpy(&tail, source + bytes - 8, 8);
    std::memcpy(destination, &head, 8);
    std::memcpy(destination + bytes - 8, &tail, 8);
  } else if (bytes >= 4) {
    std::uint32_t head, tail;
    std::memcpy(&head, source, 4);
    std::memcpy(&tail, source + bytes - 4, 4);
    std::memcpy(destination, &head, 4);
    std::memcpy(destination + bytes - 4, &tail, 4);
  } else if (bytes >= 2) {
    std::uint16_t head, tail;
    std::memcpy(&head, source, 2);
    std::memcpy(&tail, source + bytes - 2, 2);
    std::memcpy(destination, &head, 2);
    std::memcpy(destination + bytes - 2, &tail, 2);
  } else if (bytes == 1) {
    destination[0] = source[0];
  }
}

// Stores `bytes` bytes of the word's pattern: low, high, low, high, ... An odd count ends with
// the low byte. The moves of the even part start at even offsets, so each one keeps the phase.
inline void FillWordPattern(std::uint8_t* destination, std::uint16_t word, std::uint32_t bytes) {
  const std::uint64_t pattern = std::uint64_t{word} * 0x0001'0001'0001'0001u;
  const std::uint32_t even = bytes & ~1u;
  if (even >= 8) {
    std::uint32_t i = 0;
    for (; i + 8 <= even; i += 8) std::memcpy(destination + i, &pattern, 8);
    if (i < even) std::memcpy(destination + even - 8, &pattern, 8);
  } else if (even >= 4) {
    std::memcpy(destination, &pattern, 4);
    std::memcpy(destination + even - 4, &pattern, 4);
  } else if (even == 2) {
    std::memcpy(destination, &pattern, 2);
  }
  if (bytes & 1) destination[bytes - 1] = static_cast<std::uint8_t>(word);
}

