// The SVGA frame path: the chunk loop of one frame, the dispatch of each chunk to its decoder,
// FLI_COPY rows and PSTAMP chunks passed over.
#include "viewer/decode/chunk_decoders.h"
#include "viewer/decode/chunk_types.h"
#include "viewer/decode/frame_data.h"
#include "viewer/decode/svga_rows.h"
#include "viewer/display/banking.h"

namespace {

// One FLI_COPY row of `bodyRowBytes` chunk bytes into row[0...limit). A 24-bit animation on a
// 32-bit screen carries 3 bytes per pixel; each pixel takes its 3 bytes and a byte 0.
void CopyFliRow(ViewerContext& ctx, std::uint8_t* row, std::uint32_t limit, bool widened,
                std::uint16_t bodyRowBytes) {
  if (widened) {
    FetchWidenedPixels(ctx, row, 0, ctx.flicHeader.width(), limit);
  } else {
    FetchClipped(ctx, row, 0, bodyRowBytes, limit);
  }
}

// FLI_COPY: the whole frame, rows top to bottom, nothing between them. Rows in one bank go from
// the reader straight into the window; rows that cross a bank boundary go through LineBuffer.
void CopyFliFrame(ViewerContext& ctx) {
  const DisplayState& d = ctx.display;
  const std::uint16_t width = ctx.flicHeader.width();
  const bool widened = ctx.flicHeader.depth() == 24 && d.BytesPerPixel == 4;
  const std::uint16_t bodyRowBytes = static_cast<std::uint16_t>(width * (widened ? 3 : d.BytesPerPixel));
  const std::uint32_t rowBytes = FrameRowBytes(ctx);
  const std::uint32_t staged = StagedRowBytes(ctx, rowBytes);
  const std::uint16_t height = ctx.flicHeader.height();
  std::uint32_t address = FrameStartAddress(d);
  for (std::uint16_t row = 0; row < height; ++row) {
    if (RowFitsInBank(d, address)) {
      const WindowRow place = OpenWindowRow(ctx, address, rowBytes);
      CopyFliRow(ctx, place.start, place.limit, widened, bodyRowBytes);
    } else {
      CopyFliRow(ctx, ctx.LineBuffer, staged, widened, bodyRowBytes);
      PutStagedRow(ctx, address, staged);
    }
    address += d.BytesPerLine;
  }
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
      CopyFliFrame(ctx);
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
