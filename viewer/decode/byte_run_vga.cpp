// DecodeByteRunVga: a BYTE_RUN body drawn row by row straight into segment A000h.
#include "viewer/decode/chunk_decoders.h"
#include "viewer/decode/run_rows.h"
#include "viewer/decode/vga_screen.h"

void DecodeByteRunVga(ViewerContext& ctx) {
  std::uint8_t* const screen = VgaScreen(ctx);
  const std::int32_t height = ctx.flicHeader.height();
  for (std::int32_t y = 0; y < height; ++y) {
    const VgaRowPlace place = VgaRowPlaceOf(screen, y);
    DecodeRunRow(ctx, place.start, static_cast<std::uint32_t>(place.limit), kByteRunFormat);
  }
}
