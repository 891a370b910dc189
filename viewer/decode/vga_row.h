// A screen row of mode 13h as the target of the delta packet readers: a row in one piece of
// memory, so it takes the block fills and copies of a row that lies in one bank, clipped at the
// row's end.
#pragma once

#include <cstdint>

#include "viewer/decode/delta_packets.h"
#include "viewer/decode/vga_screen.h"

// The unit of DELTA_FLI data: one byte, a skip of 1 passing over one byte.
using VgaByte = DeltaUnit<1, 1, 1>;

// `U` gives the size of a unit: VgaByte for DELTA_FLI, FlcWord for DELTA_FLC.
template <class U>
using VgaRow = InBankRow<U>;

template <class U>
inline VgaRow<U> VgaRowAt(std::uint8_t* screen, std::int32_t row) {
  const VgaRowPlace place = VgaRowPlaceOf(screen, row);
  return VgaRow<U>{place.start, place.limit};
}
