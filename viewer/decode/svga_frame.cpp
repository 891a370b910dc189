// The SVGA frame path: the chunk loop of one frame, the dispatch of each chunk to its decoder,
// FLI_COPY rows and PSTAMP chunks passed over.
#include "viewer/decode/chunk_decoders.h"
#include "viewer/decode/chunk_types.h"
#include "viewer/decode/frame_data.h"
#include "viewer/decode/row_fetches.h"
#include "viewer/decode/svga_rows.h"
#include "viewer/display/banking.h"

namespace {

// One FLI_COPY row into row[0...limit): the row's bytes as the screen holds them. A 24-bit
// animation on a 32-bit screen carries 3 bytes per pixel; each pixel takes its 3 bytes and a
// byte 0.
std::uint32_t CopyFliRow(ViewerContext& ctx, std::uint8_t* row, std::uint32_t limit) {
  const std::uint16_t width = ctx.flicHeader.width();
  if (ctx.flicHeader.depth() == 24 && ctx.display.BytesPerPixel == 4) {
    FetchWidenedPixels(ctx, row, 0, width, limit);
  } else {
    FetchClipped(ctx, row, 0, static_cast<std::uint16_t>(width * ctx.display.BytesPerPixel), limit);
  }
  return limit;
}

// The decoder for the chunk just read, tested in a fixed order: DEEP_LC is decoded only on
// screens of 2, 3 or 4 bytes per pixel.
void DispatchChunk(ViewerContext& ctx) {
  const std::uint16_t pixel = ctx.display.BytesPerPixel;
  switch (ctx.chunkHeader.type()) {
    case kChunkDeltaFlc:
      DecodeDeltaFlc(ctx);
      return;
    case kChunkDeepLc:
      if (pixel >= 2 && pixel <= 4) {
        DecodeDeepLc(ctx);
        return;
      }
      break;
    case kChunkColor64:
    case kChunkColor256:
      DecodePaletteChunk(ctx);
      return;
    case kChunkByteRun:
      DecodeByteRunSvga(ctx);
      return;
    case kChunkDeepBrun:
      DecodeDeepRun(ctx);
      return;
    case kChunkPstamp:
      // The count is 16 bits wide: (size - 6) modulo 65,536 bytes are passed over.
      SkipBytes(ctx, ctx.chunkHeader.bodyCount());
      return;
    case kChunkFliCopy:
      WalkFrameRows(ctx, CopyFliRow);
      return;
    case kChunkBlack:
      DecodeBlack(ctx);
      return;
    default:
      break;
  }
  ReportUnrecognisedChunk(ctx);
}

}  // namespace

void DecodeSvgaFrame(ViewerContext& ctx) {
  const std::int16_t chunkCount = static_cast<std::int16_t>(ctx.frameHeader.chunks());
  // The next chunk header is read where the previous decoder stopped, not where its size says.
  for (std::int32_t chunk = 1; chunk <= chunkCount; ++chunk) {
    ctx.chunkIndex = static_cast<std::int16_t>(chunk);
    FetchBlock(ctx, ctx.chunkHeader.bytes, sizeof ctx.chunkHeader.bytes);
    DispatchChunk(ctx);
  }
}
