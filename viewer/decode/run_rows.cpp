// Decoding of BYTE_RUN and DEEP_BRUN row records into a row of bytes.
#include "viewer/decode/run_rows.h"

#include <algorithm>
#include <cstring>

#include "common/assert.h"
#include "viewer/decode/frame_data.h"
#include "viewer/decode/svga_rows.h"

namespace {

// Stores `count` copies of the pixel `cell` from row[column] on, keeping the bytes below `limit`.
void StoreRun(std::uint8_t* row, std::uint32_t column, std::uint32_t limit, const std::uint8_t* cell,
              std::uint32_t pixelBytes, std::uint32_t count) {
  if (column >= limit) return;
  const std::uint32_t bytes = std::min(count * pixelBytes, limit - column);
  if (pixelBytes == 1) {
    std::memset(row + column, cell[0], bytes);
    return;
  }
  // Longest run: 127 pixels of 4 bytes. The pattern is doubled in place, a whole number of
  // pixels at each step.
  std::uint8_t run[127 * 4];
  ANIPAK_ASSERT(bytes <= sizeof run);
  std::memcpy(run, cell, pixelBytes);
  std::uint32_t filled = pixelBytes;
  while (filled < bytes) {
    const std::uint32_t piece = std::min(filled, bytes - filled);
    std::memcpy(run + filled, run, piece);
    filled += piece;
  }
  std::memcpy(row + column, run, bytes);
}

}  // namespace

std::uint32_t DecodeRunRow(ViewerContext& ctx, std::uint8_t* row, std::uint32_t limit, RunFormat format) {
  const bool widened = format.valueBytes != format.pixelBytes;
  std::uint32_t column = 0;
  for (std::uint8_t packets = FetchByte(ctx); packets > 0; --packets) {
    const std::int8_t count = static_cast<std::int8_t>(FetchByte(ctx));
    if (count > 0) {
      std::uint8_t cell[4] = {};
      if (format.valueBytes == 1) {
        cell[0] = FetchByte(ctx);
      } else {
        FetchBlock(ctx, cell, format.valueBytes);
      }
      StoreRun(row, column, limit, cell, format.pixelBytes, static_cast<std::uint32_t>(count));
      column += static_cast<std::uint32_t>(count) * format.pixelBytes;
    } else if (count < 0) {
      const std::uint32_t values = static_cast<std::uint32_t>(-count);
      if (widened) {
        FetchWidenedPixels(ctx, row, column, values, limit);
      } else {
        FetchClipped(ctx, row, column, static_cast<std::uint16_t>(values * format.valueBytes), limit);
      }
      column += values * format.pixelBytes;
    }
  }
  return column;
}
