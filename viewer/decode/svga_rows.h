// Row placement shared by the SVGA full-frame decoders: the walk over the frame's rows, stores
// clipped to the animation's frame, and 3-byte pixel values widened to 4 bytes for 32-bit screens.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "viewer/decode/block_stores.h"
#include "viewer/display/banking.h"
#include "viewer/records/context.h"

// Decodes one animation row into row[0...limit) and returns how many of its first bytes hold the
// row; the frame walk writes that many to the screen when `row` is LineBuffer.
using FrameRowDecoder = std::uint32_t (*)(ViewerContext& ctx, std::uint8_t* row, std::uint32_t limit);

// The full-frame row walk on VESA screens (FLI_COPY, BYTE_RUN, DEEP_BRUN, BLACK): the frame's
// rows top to bottom. A row in one bank is decoded straight into the window, cut at the window's
// end; a row that crosses a bank boundary is decoded into LineBuffer, cut to the whole pixels the
// buffer holds, and written across the boundary.
void WalkFrameRows(ViewerContext& ctx, FrameRowDecoder decodeRow);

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
