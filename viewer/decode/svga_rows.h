// Row placement shared by the SVGA full-frame decoders: the straight route of a row that lies in
// one bank, rows staged in LineBuffer, stores clipped to the animation's frame, and 3-byte pixel
// values widened to 4 bytes for 32-bit screens.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "viewer/display/banking.h"
#include "viewer/records/context.h"

// A row on the straight route: where it starts in the window and how many of its bytes may be
// stored there (the frame's row, cut at the window's end).
struct WindowRow {
  std::uint8_t* start = nullptr;
  std::uint32_t limit = 0;
};

// Bytes of one animation row on the screen.
inline std::uint32_t FrameRowBytes(const ViewerContext& ctx) {
  return static_cast<std::uint32_t>(ctx.flicHeader.width()) * ctx.display.BytesPerPixel;
}

// Bytes of a row staged in LineBuffer: the frame's row, cut to the whole pixels the buffer holds.
inline std::uint32_t StagedRowBytes(const ViewerContext& ctx, std::uint32_t rowBytes) {
  const std::uint32_t pixel = ctx.display.BytesPerPixel;
  if (pixel == 0) return 0;
  return std::min(rowBytes, kLineBufferSize / pixel * pixel);
}

// Selects the bank of a row that RowFitsInBank accepted and gives its place in the window.
inline WindowRow OpenWindowRow(ViewerContext& ctx, std::uint32_t address, std::uint32_t rowBytes) {
  SelectBank(ctx, static_cast<std::uint16_t>(address >> 16));
  const std::uint32_t offset = address & 0xFFFF;
  return {ctx.display.Window + offset, std::min(rowBytes, 65536 - offset)};
}

// Writes the first `count` bytes of LineBuffer to the screen row at `address`, across a bank
// boundary where the row crosses one; the same bytes and window moves as pixel by pixel.
inline void PutStagedRow(ViewerContext& ctx, std::uint32_t address, std::uint32_t count) {
  if (count > 0) PutBytesAt(ctx, address, ctx.LineBuffer, static_cast<std::uint16_t>(count));
}

// Copies `count` bytes to row[column...], keeping those below `limit`.
inline void StoreClipped(std::uint8_t* row, std::uint32_t column, std::uint32_t limit,
                         const std::uint8_t* bytes, std::uint32_t count) {
  if (column < limit) std::memcpy(row + column, bytes, std::min(count, limit - column));
}

// Fetches `count` bytes into row[column...]; the bytes from `limit` on are passed over.
void FetchClipped(ViewerContext& ctx, std::uint8_t* row, std::uint32_t column, std::uint16_t count,
                  std::uint32_t limit);

// Fetches `pixels` 3-byte values and stores each as its three bytes followed by 0 from
// row[column] on, keeping the bytes below `limit`.
void FetchWidenedPixels(ViewerContext& ctx, std::uint8_t* row, std::uint32_t column, std::uint32_t pixels,
                        std::uint32_t limit);
