// A copy of up to 63 bytes without a branch on its length, for the short packets of delta rows,
// whose lengths follow no pattern a branch predictor could learn.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "viewer/decode/block_stores.h"

// Copies `bytes` (0 to 63) bytes from `source` to `destination` without a branch on their count:
// one move per bit of the count, to its place when the bit is set, else to `spill` (32 bytes).
// Reads at most 64 bytes from `source`, each move within one aligned 16 bytes of it.
template <bool kOdd>
[[gnu::always_inline]] inline void CopyByLengthBits(std::uint8_t* destination, const std::uint8_t* source,
                                                    std::uint32_t bytes, std::uint8_t* spill) {
  auto move = [&](auto size) {
    constexpr std::uint32_t kSize = decltype(size)::value;
    const std::uint32_t taken = bytes & kSize;
    std::uint8_t* to = taken != 0 ? destination : spill;
    if constexpr (kSize == 32) {
      CopyOverlong(to, source);
    } else if constexpr (kSize == 16) {
      OverlongHalf a;
      std::memcpy(&a, source, 16);
      std::memcpy(to, &a, 16);
    } else {
      std::uint8_t part[kSize];
      std::memcpy(part, source, kSize);
      std::memcpy(to, part, kSize);
    }
    destination += taken;
    source += taken;
  };
  move(std::integral_constant<std::uint32_t, 32>{});
  move(std::integral_constant<std::uint32_t, 16>{});
  move(std::integral_constant<std::uint32_t, 8>{});
  move(std::integral_constant<std::uint32_t, 4>{});
  move(std::integral_constant<std::uint32_t, 2>{});
  if constexpr (kOdd) move(std::integral_constant<std::uint32_t, 1>{});
}
