// The frame row walk and the clipped and widened fetches of row data for the SVGA full-frame
// decoders.
#include "viewer/decode/svga_rows.h"

#include "viewer/decode/frame_data.h"

// Places rows of frame data on a banked screen, clipping what is stored but not what is read. The
// walk gives the decoder the window itself or LineBuffer as its row, and the two fetches fill such
// a row. Rows are read in sequence, so a decoder must consume its whole row even when cut, or the
// next one starts at the wrong byte.
void WalkFrameRows(ViewerContext& ctx, FrameRowDecoder decodeRow) {
  const DisplayState& d = ctx.display;
  const std::uint16_t height = ctx.flicHeader.height();
  const std::uint32_t rowBytes = static_cast<std::uint32_t>(ctx.flicHeader.width()) * d.BytesPerPixel;
  const std::uint32_t pixel = d.BytesPerPixel;
  // The test for 0 guards the division.
  const std::uint32_t staged = pixel == 0 ? 0 : std::min(rowBytes, kLineBufferSize / pixel * pixel);
  std::uint32_t address = FrameStartAddress(d);
  for (std::uint16_t y = 0; y < height; ++y) {
    if (RowFitsInBank(d, address)) {
      SelectBank(ctx, static_cast<std::uint16_t>(address >> 16));
      const std::uint32_t offset = address & 0xFFFF;
      decodeRow(ctx, ctx.display.Window + offset, std::min(rowBytes, 65536 - offset));
    } else {
      // A decoder can return a column past its limit, as DecodeRunRow can, so the count is cut
      // again before LineBuffer is read.
      const std::uint32_t count = std::min(decodeRow(ctx, ctx.LineBuffer, staged), staged);
      if (count > 0) PutBytesAt(ctx, address, ctx.LineBuffer, static_cast<std::uint16_t>(count));
    }
    address += d.BytesPerLine;
  }
}

void FetchClipped(ViewerContext& ctx, std::uint8_t* row, std::uint32_t column, std::uint16_t count,
                  std::uint32_t limit) {
  // A column past the limit gives 0 here; the unsigned subtraction would wrap to a huge room.
  const std::uint32_t room = column < limit ? limit - column : 0;
  const std::uint16_t kept = static_cast<std::uint16_t>(std::min<std::uint32_t>(count, room));
  if (kept > 0) FetchBlock(ctx, row + column, kept);
  // With column 316, limit 320 and count 10, 4 bytes are stored and 6 skipped.
  if (kept < count) SkipBytes(ctx, static_cast<std::uint16_t>(count - kept));
}

void FetchWidenedPixels(ViewerContext& ctx, std::uint8_t* row, std::uint32_t column, std::uint32_t pixels,
                        std::uint32_t limit) {
  constexpr std::uint32_t kPiece = 128;  // pixels fetched with one block copy
  std::uint8_t packed[kPiece * 3];
  std::uint8_t wide[kPiece * 4];
  while (pixels > 0) {
    const std::uint32_t piece = std::min(pixels, kPiece);
    // Pieces wholly past the limit are still fetched, to keep the read position right; 300 pixels
    // go as 128, 128 and 44.
    FetchBlock(ctx, packed, static_cast<std::uint16_t>(piece * 3));
    WidenPixels(wide, packed, piece * 4);
    StoreClipped(row, column, limit, wide, piece * 4);
    column += piece * 4;
    pixels -= piece;
  }
}
