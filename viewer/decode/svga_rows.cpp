// The frame row walk of the SVGA full-frame decoders.
#include "viewer/decode/svga_rows.h"

#include <algorithm>

#include "viewer/decode/frame_data.h"

// Calls decodeRow exactly once per row, whichever branch the row takes, so the decoder reads the
// chunk's rows in order while the address steps down by BytesPerLine.
void WalkFrameRows(ViewerContext& ctx, FrameRowDecoder decodeRow) {
  const DisplayState& d = ctx.display;
  const std::uint16_t height = ctx.flicHeader.height();
  const std::uint32_t rowBytes = static_cast<std::uint32_t>(ctx.flicHeader.width()) * d.BytesPerPixel;
  const std::uint32_t pixel = d.BytesPerPixel;
  // At 3 bytes per pixel the cap is 32000 / 3 * 3 = 31998; the test for 0 prevents a division by
  // zero.
  const std::uint32_t staged = pixel == 0 ? 0 : std::min(rowBytes, kLineBufferSize / pixel * pixel);
  std::uint32_t address = FrameStartAddress(d);
  for (std::uint16_t y = 0; y < height; ++y) {
    if (RowFitsInBank(d, address)) {
      // Comes before Window is read, because a bank change renews that pointer.
      SelectBank(ctx, static_cast<std::uint16_t>(address >> 16));
      const std::uint32_t offset = address & 0xFFFF;
      decodeRow(ctx, ctx.display.Window + offset, std::min(rowBytes, 65536 - offset));
    } else {
      const std::uint32_t count = std::min(decodeRow(ctx, ctx.LineBuffer, staged), staged);
      if (count > 0) PutBytesAt(ctx, address, ctx.LineBuffer, static_cast<std::uint16_t>(count));
    }
    address += d.BytesPerLine;
  }
}
