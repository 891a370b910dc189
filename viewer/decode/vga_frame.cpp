// DecodeVgaFrame: the chunk walk of a frame shown in mode 13h, with the FLI_COPY copy and the
// PSTAMP pass-over that this path does itself.
#include "viewer/decode/chunk_decoders.h"
#include "viewer/decode/chunk_types.h"
#include "viewer/decode/frame_data.h"
#include "viewer/decode/row_fetches.h"
#include "viewer/decode/vga_deltas.h"
#include "viewer/decode/vga_screen.h"

namespace {

// FLI_COPY: height rows of width * BytesPerPixel bytes (a 16-bit product), fetched straight
// into the screen rows.
void CopyFliVga(ViewerContext& ctx) {
  std::uint8_t* const screen = VgaScreen(ctx);
  const std::uint16_t rowBytes =
      static_cast<std::uint16_t>(ctx.flicHeader.width() * ctx.display.BytesPerPixel);
  const std::int32_t height = ctx.flicHeader.height();
  for (std::int32_t y = 0; y < height; ++y) {
    const VgaRowPlace place = VgaRowPlaceOf(screen, y);
    FetchClipped(ctx, place.start, 0, rowBytes, static_cast<std::uint32_t>(place.limit));
  }
}

}  // namespace

void DecodeVgaFrame(ViewerContext& ctx) {
  const std::int16_t chunkCount = static_cast<std::int16_t>(ctx.frameHeader.chunks());
  for (std::int32_t chunkIndex = 1; chunkIndex <= chunkCount; ++chunkIndex) {
    ctx.chunkIndex = static_cast<std::int16_t>(chunkIndex);
    FetchBlock(ctx, ctx.chunkHeader.bytes, sizeof ctx.chunkHeader.bytes);
    switch (ctx.chunkHeader.type()) {
      case kChunkDeltaFli:
        DecodeDeltaFliVga(ctx);
        break;
      case kChunkDeltaFlc:
        DecodeDeltaFlcVga(ctx);
        break;
      case kChunkColor64:
      case kChunkColor256:
        DecodePaletteChunk(ctx);
        break;
      case kChunkByteRun:
        DecodeByteRunVga(ctx);
        break;
      case kChunkPstamp:
        // A 16-bit count: (size - 6) modulo 65,536 bytes are passed over.
        SkipBytes(ctx, ctx.chunkHeader.bodyCount());
        break;
      case kChunkFliCopy:
        CopyFliVga(ctx);
        break;
      case kChunkBlack:
        DecodeBlack(ctx);
        break;
      default:
        ReportUnrecognisedChunk(ctx);
    }
  }
}
