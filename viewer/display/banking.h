// Banked addressing of VESA screens: screen addresses, bank selection through window A and the
// pixel writers that split a pixel straddling a 64 KiB boundary. Every write stays inside the
// 65,536 bytes of the window.
#pragma once

#include <cstdint>
#include <cstring>

#include "viewer/records/context.h"

// Address of byte x (bytes from the animation's left edge) of animation row y.
inline std::uint32_t ScreenAddressOf(const DisplayState& d, std::uint16_t x, std::uint32_t y) {
  return static_cast<std::uint32_t>(d.BytesPerLine) * (y + d.OffsetY) +
         static_cast<std::uint16_t>(x + d.OffsetX);
}

// Address of the first byte of the animation's top row.
inline std::uint32_t FrameStartAddress(const DisplayState& d) { return ScreenAddressOf(d, 0, 0); }

void SetBank(ViewerContext& ctx);

inline void SelectBank(ViewerContext& ctx, std::uint16_t bank) {
  ctx.display.CurrentBank = bank;
  if (bank != ctx.display.LastBank) SetBank(ctx);
}

inline void StepBank(ViewerContext& ctx) {
  ctx.display.CurrentBank = static_cast<std::uint16_t>(ctx.display.CurrentBank + 1);
  SetBank(ctx);
}

// True when the row starting at `rowStart` and the byte after it lie in one bank.
inline bool RowFitsInBank(const DisplayState& d, std::uint32_t rowStart) {
  return ((rowStart + d.BytesPerLine) >> 16) == (rowStart >> 16);
}

// Writes `count` bytes at screen address `address`, continuing in the next bank when they run
// past window offset 65,535.
inline void PutBytesAt(ViewerContext& ctx, std::uint32_t address, const std::uint8_t* bytes,
                       std::uint16_t count) {
  SelectBank(ctx, static_cast<std::uint16_t>(address >> 16));
  const std::uint32_t offset = address & 0xFFFF;
  const std::uint32_t first = 65536 - offset;
  if (first >= count) {
    std::memcpy(ctx.display.Window + offset, bytes, count);
    return;
  }
  std::memcpy(ctx.display.Window + offset, bytes, first);
  StepBank(ctx);
  std::memcpy(ctx.display.Window, bytes + first, count - first);
}

inline void PutPixel(ViewerContext& ctx, std::uint16_t x, std::uint32_t y, const std::uint8_t* pixel) {
  PutBytesAt(ctx, ScreenAddressOf(ctx.display, x, y), pixel, ctx.display.BytesPerPixel);
}

inline void PutWord(ViewerContext& ctx, std::uint16_t x, std::uint32_t y, const std::uint8_t* word) {
  PutBytesAt(ctx, ScreenAddressOf(ctx.display, x, y), word, 2);
}
