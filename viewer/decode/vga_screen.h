// The 320x200 screen of mode 13h as the VGA frame path writes it: 64,000 bytes of segment A000h,
// row y at offset 320 * y. Stores are clipped to the screen: rows from the 200th on and bytes
// past column 319 are consumed but not drawn.
#pragma once

#include <cstdint>

#include "viewer/records/context.h"

inline constexpr std::int32_t kVgaWidth = 320;
inline constexpr std::int32_t kVgaRows = 200;

// Segment A000h: in mode 13h window A shows the card's memory from address 0.
inline std::uint8_t* VgaScreen(ViewerContext& ctx) { return ctx.machine.WindowA(); }

// Where animation row `row` (0 at the top) starts and how many of its bytes may be stored.
struct VgaRowPlace {
  std::uint8_t* start;
  std::int32_t limit;  // 320, or 0 for a row below the screen
};

inline VgaRowPlace VgaRowPlaceOf(std::uint8_t* screen, std::int32_t row) {
  if (row < 0 || row >= kVgaRows) return {screen, 0};
  return {screen + row * kVgaWidth, kVgaWidth};
}
