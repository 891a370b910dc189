// DecodeDeltaFlc: the SVGA decoder of DELTA_FLC bodies, 16-bit words at every depth.
#include "viewer/decode/chunk_decoders.h"
#include "viewer/decode/delta_opcodes.h"
#include "viewer/decode/delta_packets.h"

namespace {

// The byte that completes a row of odd width lands in the row's last column. Well-formed data
// sends it before the row's words, which stop one byte short of that column.
void StoreLastByte(ViewerContext& ctx, std::int32_t row, std::uint8_t value) {
  const std::int32_t column = static_cast<std::int32_t>(ctx.flicHeader.width()) - 1;
  if (row >= ctx.flicHeader.height() || column < 0 || column >= DeltaRowLimit(ctx)) return;
  PutBytesAt(ctx, DeltaRowAddress(ctx, row) + static_cast<std::uint32_t>(column), &value, 1);
}

}  // namespace

void DecodeDeltaFlc(ViewerContext& ctx) {
  // Only at 1 byte per pixel is a byte a pixel; at other depths the odd byte is passed over.
  WalkDeltaRows(ctx, DecodeDeltaRow<FlcWord, false>,
                ctx.display.BytesPerPixel == 1 ? StoreLastByte : nullptr);
}
