// DEEP_BRUN on the SVGA path: runs and literals of 2- or 3-byte pixel values (3-byte values
// widened to 4 bytes on 32-bit screens), decoded straight into the window for rows in one bank
// and staged in LineBuffer for rows that cross a bank boundary.
#include "viewer/decode/chunk_decoders.h"
#include "viewer/decode/run_rows.h"
#include "viewer/decode/svga_rows.h"

namespace {

// Only the pixels decoded go out; the rest of a staged screen row keeps its bytes.
std::uint32_t DeepRunRow(ViewerContext& ctx, std::uint8_t* row, std::uint32_t limit) {
  const std::uint16_t pixel = ctx.display.BytesPerPixel;
  return DecodeRunRow(ctx, row, limit, RunFormat{static_cast<std::uint16_t>(pixel == 4 ? 3 : pixel), pixel});
}

}  // namespace

void DecodeDeepRun(ViewerContext& ctx) { WalkFrameRows(ctx, DeepRunRow); }
