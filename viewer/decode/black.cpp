// BLACK: every byte of the animation's frame area set to 0, on either display path.
#include <algorithm>
#include <cstring>

#include "viewer/decode/chunk_decoders.h"
#include "viewer/decode/svga_rows.h"
#include "viewer/decode/vga_screen.h"
#include "viewer/display/banking.h"

namespace {

// Zeroes `count` bytes from screen address `address`, one bank's piece at a time.
void ClearBytesAt(ViewerContext& ctx, std::uint32_t address, std::uint32_t count) {
  while (count > 0) {
    SelectBank(ctx, static_cast<std::uint16_t>(address >> 16));
    const std::uint32_t offset = address & 0xFFFF;
    const std::uint32_t piece = std::min<std::uint32_t>(count, 65536 - offset);
    std::memset(ctx.display.Window + offset, 0, piece);
    address += piece;
    count -= piece;
  }
}

// Mode 13h: the frame's rows on the screen, clipped as every store of this path is.
void ClearVgaFrame(ViewerContext& ctx) {
  std::uint8_t* const screen = VgaScreen(ctx);
  const std::int32_t width = std::min<std::int32_t>(ctx.flicHeader.width(), kVgaWidth);
  const std::int32_t height = std::min<std::int32_t>(ctx.flicHeader.height(), kVgaRows);
  for (std::int32_t y = 0; y < height; ++y) {
    const VgaRowPlace place = VgaRowPlaceOf(screen, y);
    std::memset(place.start, 0, static_cast<std::size_t>(std::min(width, place.limit)));
  }
}

}  // namespace

void DecodeBlack(ViewerContext& ctx) {
  if (!ctx.display.UseVesa) {
    ClearVgaFrame(ctx);
    return;
  }
  const DisplayState& d = ctx.display;
  const std::uint16_t height = ctx.flicHeader.height();
  const std::uint32_t rowBytes = FrameRowBytes(ctx);
  std::uint32_t address = FrameStartAddress(d);
  for (std::uint16_t y = 0; y < height; ++y) {
    if (RowFitsInBank(d, address)) {
      const WindowRow row = OpenWindowRow(ctx, address, rowBytes);
      std::memset(row.start, 0, row.limit);
    } else {
      ClearBytesAt(ctx, address, rowBytes);
    }
    address += d.BytesPerLine;
  }
}
