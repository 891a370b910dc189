// The clipped and widened fetches of FLI_COPY rows.
#include "viewer/decode/row_fetches.h"

#include "viewer/decode/block_stores.h"
#include "viewer/decode/frame_data.h"

// Splits the count at the limit, so the reader moves on by all of it however much is clipped:
// column 636, limit 640 and count 10 store 4 bytes and skip 6.
void FetchClipped(ViewerContext& ctx, std::uint8_t* row, std::uint32_t column, std::uint16_t count,
                  std::uint32_t limit) {
  // Without the test, the unsigned difference would wrap for a column past the limit.
  const std::uint32_t room = column < limit ? limit - column : 0;
  const std::uint16_t kept = static_cast<std::uint16_t>(std::min<std::uint32_t>(count, room));
  if (kept > 0) FetchBlock(ctx, row + column, kept);
  if (kept < count) SkipBytes(ctx, static_cast<std::uint16_t>(count - kept));
}

void FetchWidenedPixels(ViewerContext& ctx, std::uint8_t* row, std::uint32_t column, std::uint32_t pixels,
                        std::uint32_t limit) {
  constexpr std::uint32_t kPiece = 128;  // pixels fetched with one block copy
  std::uint8_t packed[kPiece * 3];
  std::uint8_t wide[kPiece * 4];
  while (pixels > 0) {
    const std::uint32_t piece = std::min(pixels, kPiece);
    FetchBlock(ctx, packed, static_cast<std::uint16_t>(piece * 3));
    WidenPixels(wide, packed, piece * 4);
    // A piece past the limit is still fetched and only its store dropped, which keeps the reader
    // in step.
    StoreClipped(row, column, limit, wide, piece * 4);
    column += piece * 4;
    pixels -= piece;
  }
}
