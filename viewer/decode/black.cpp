// BLACK: every byte of the animation's frame area set to 0, on either display path.
#include <algorithm>
#include <cstring>

#include "viewer/decode/chunk_decoders.h"
#include "viewer/decode/svga_rows.h"
#include "viewer/decode/vga_screen.h"

namespace {

// One frame row set to 0, in the window or in LineBuffer.
std::uint32_t ClearRow(ViewerContext&, std::uint8_t* row, std::uint32_t limit) {
  std::memset(row, 0, limit);
  return limit;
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
  if (ctx.display.UseVesa) {
    WalkFrameRows(ctx, ClearRow);
  } else {
    ClearVgaFrame(ctx);
  }
}
