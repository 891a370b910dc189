// Row data of FLI_COPY fetched into a row: clipped to the animation's frame, and 3-byte pixel
// values widened to 4 bytes for 32-bit screens.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "viewer/records/context.h"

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
