// A screen row of mode 13h as the target of the delta packet readers (their Skip/Put interface):
// runs are block fills (FillWords for 16-bit words), literals block copies, clipped at the row's
// end.
#pragma once

#include <cstdint>
#include <cstring>

#include "common/little_endian.h"
#include "viewer/decode/delta_packets.h"
#include "viewer/decode/vga_screen.h"

// The unit of DELTA_FLI data: one byte, a skip of 1 passing over one byte.
using VgaByte = DeltaUnit<1, 1, 1>;

// Stores `count` copies of the 16-bit value, low byte first.
inline void FillWords(std::uint8_t* destination, std::uint16_t count, std::uint16_t value) {
  const std::uint8_t low = static_cast<std::uint8_t>(value);
  const std::uint8_t high = static_cast<std::uint8_t>(value >> 8);
  if (low == high) {
    std::memset(destination, low, static_cast<std::size_t>(count) * 2);
    return;
  }
  for (std::uint16_t i = 0; i < count; ++i) {
    destination[2 * i] = low;
    destination[2 * i + 1] = high;
  }
}

// `U` gives the size of a unit: VgaByte for DELTA_FLI, FlcWord for DELTA_FLC.
template <class U>
struct VgaRow {
  std::uint8_t* base;
  std::int32_t limit;
  std::int32_t column = 0;

  void Skip(std::int32_t bytes) { column += bytes; }
  template <bool kRepeat>
  void Put(const std::uint8_t* source, std::int32_t units) {
    static_assert(U::kFileBytes == U::kStoredBytes && U::kFileBytes <= 2, "bytes and words only");
    const std::int32_t bytes = units * U::kStoredBytes;
    if (column < limit) {
      const std::int32_t room = limit - column;
      const std::int32_t stored = bytes < room ? bytes : room;
      std::uint8_t* destination = base + column;
      if constexpr (!kRepeat) {
        std::memcpy(destination, source, static_cast<std::size_t>(stored));
      } else if constexpr (U::kFileBytes == 1) {
        std::memset(destination, source[0], static_cast<std::size_t>(stored));
      } else {
        FillWords(destination, static_cast<std::uint16_t>(stored / 2), LoadU16(source));
        if (stored % 2 != 0) destination[stored - 1] = source[0];  // a word cut by the row's end
      }
    }
    column += bytes;
  }
};

template <class U>
inline VgaRow<U> VgaRowAt(std::uint8_t* screen, std::int32_t row) {
  const VgaRowPlace place = VgaRowPlaceOf(screen, row);
  return VgaRow<U>{place.start, place.limit};
}
