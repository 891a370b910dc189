// BYTE_RUN on the SVGA path: rows in one bank are decoded straight into the window, rows that
// cross a bank boundary are staged in LineBuffer and written across it.
#include "viewer/decode/chunk_decoders.h"
#include "viewer/decode/run_rows.h"
#include "viewer/decode/svga_rows.h"
#include "viewer/display/banking.h"

void DecodeByteRunSvga(ViewerContext& ctx) {
  const DisplayState& d = ctx.display;
  const std::uint16_t height = ctx.flicHeader.height();
  const std::uint32_t rowBytes = FrameRowBytes(ctx);
  const std::uint32_t staged = StagedRowBytes(ctx, rowBytes);
  std::uint32_t address = FrameStartAddress(d);
  for (std::uint16_t y = 0; y < height; ++y) {
    if (RowFitsInBank(d, address)) {
      const WindowRow row = OpenWindowRow(ctx, address, rowBytes);
      DecodeRunRow(ctx, row.start, row.limit, kByteRunFormat);
    } else {
      // The whole staged row goes out, so bytes the packets did not reach show what an
      // earlier row left in LineBuffer.
      DecodeRunRow(ctx, ctx.LineBuffer, staged, kByteRunFormat);
      PutStagedRow(ctx, address, staged);
    }
    address += d.BytesPerLine;
  }
}
