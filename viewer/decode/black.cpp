// BLACK: every byte of the animation's frame area set to 0, on either display path.
#include <algorithm>
#include <cstring>

#include "viewer/decode/chunk_decoders.h"
#include "viewer/decode/svga_rows.h"
#include "viewer/display/banking.h"

namespace {

constexpr std::uint32_t kVgaRowBytes = 320;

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

// Mode 13h: rows of 320 bytes from offset 0 of segment A000h.
void ClearVgaFrame(ViewerContext& ctx) {
  std::uint8_t* screen = ctx.machine.WindowA();
  const std::uint32_t width = std::min<std::uint32_t>(ctx.flicHeader.width(), kVgaRowBytes);
  for (std::uint32_t y = 0; y < ctx.flicHeader.height(); ++y) {
    const std::uint32_t offset = y * kVgaRowBytes;
    if (offset >= 65536) break;
    std::memset(screen + offset, 0, std::min(width, 65536 - offset));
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
