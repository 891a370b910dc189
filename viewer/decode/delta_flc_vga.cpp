// DELTA_FLC on the VGA path: the opcode walk shared with the SVGA decoder, every field through
// the reader, words stored onto the 320-byte rows of segment A000h.
#include "viewer/decode/delta_opcodes.h"
#include "viewer/decode/delta_packets.h"
#include "viewer/decode/vga_deltas.h"
#include "viewer/decode/vga_row.h"

namespace {

void DecodeVgaFlcRow(ViewerContext& ctx, std::int32_t row, std::int32_t packets, bool) {
  VgaRow<FlcWord> target = VgaRowAt<FlcWord>(VgaScreen(ctx), row);
  ReaderPackets(ctx, ForReader(target), packets);
}

// The byte that completes a row of odd width lands in its last column.
void StoreVgaLastByte(ViewerContext& ctx, std::int32_t row, std::uint8_t value) {
  const std::int32_t lastColumn = static_cast<std::int32_t>(ctx.flicHeader.width()) - 1;
  if (lastColumn < 0) return;
  VgaRow<VgaByte> last = VgaRowAt<VgaByte>(VgaScreen(ctx), row);
  last.Skip(lastColumn);
  last.Put<true>(&value, 1);
}

}  // namespace

void DecodeDeltaFlcVga(ViewerContext& ctx) { WalkDeltaRows(ctx, DecodeVgaFlcRow, StoreVgaLastByte); }
