// DEEP_BRUN on the SVGA path: runs and literals of 2- or 3-byte pixel values (3-byte values
// widened to 4 bytes on 32-bit screens), decoded straight into the window for rows in one bank
// and staged in LineBuffer for rows that cross a bank boundary.
#include "viewer/decode/chunk_decoders.h"
#include "viewer/decode/run_rows.h"
#include "viewer/decode/svga_rows.h"
#include "viewer/display/banking.h"

void DecodeDeepRun(ViewerContext& ctx) {
  const DisplayState& d = ctx.display;
  const std::uint16_t pixel = d.BytesPerPixel;
  const RunFormat format{static_cast<std::uint16_t>(pixel == 4 ? 3 : pixel), pixel};
  const std::uint16_t height = ctx.flicHeader.height();
  const std::uint32_t rowBytes = FrameRowBytes(ctx);
  const std::uint32_t staged = StagedRowBytes(ctx, rowBytes);
  std::uint32_t address = FrameStartAddress(d);
  for (std::uint16_t y = 0; y < height; ++y) {
    if (RowFitsInBank(d, address)) {
      const WindowRow row = OpenWindowRow(ctx, address, rowBytes);
      DecodeRunRow(ctx, row.start, row.limit, format);
    } else {
      // Only the pixels decoded are written; the rest of the screen row keeps its bytes.
      const std::uint32_t column = DecodeRunRow(ctx, ctx.LineBuffer, staged, format);
      PutStagedRow(ctx, address, std::min(column, staged));
    }
    address += d.BytesPerLine;
  }
}
