// DELTA_FLI on the VGA path: a run of consecutive rows from firstLine on, each row record read
// straight out of FrameDataBuffer when it is loaded and through the reader near the load's end.
#include "viewer/decode/delta_packets.h"
#include "viewer/decode/frame_data.h"
#include "viewer/decode/vga_deltas.h"
#include "viewer/decode/vga_row.h"

void DecodeDeltaFliVga(ViewerContext& ctx) {
  std::uint8_t* const screen = VgaScreen(ctx);
  FrameReader& r = ctx.reader;
  const std::int32_t directBound = 2 * static_cast<std::int32_t>(ctx.flicHeader.width());
  std::int32_t row = FetchWord(ctx);
  const std::uint16_t lineCount = FetchWord(ctx);
  for (std::uint16_t i = 0; i < lineCount; ++i) {
    // A row record is taken to be at most twice the width long; when that much is loaded the
    // record is read directly, and any packet of a longer one that reaches the end of the load
    // is left to the reader.
    const bool direct = r.position + directBound < r.fill;
    const std::int32_t packets = direct ? ctx.FrameDataBuffer[r.position++] : FetchByte(ctx);
    VgaRow<VgaByte> target = VgaRowAt<VgaByte>(screen, row);
    DecodePackets(ctx, target, packets, direct);
    if (row < kVgaRows) ++row;
  }
}
