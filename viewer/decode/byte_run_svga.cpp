// BYTE_RUN on the SVGA path: rows in one bank are decoded straight into the window, rows that
// cross a bank boundary are staged in LineBuffer and written across it.
#include "viewer/decode/chunk_decoders.h"
#include "viewer/decode/run_rows.h"
#include "viewer/decode/svga_rows.h"

namespace {

// The whole row goes out, so on a staged row the bytes the packets did not reach show what an
// earlier row left in LineBuffer.
std::uint32_t ByteRunRow(ViewerContext& ctx, std::uint8_t* row, std::uint32_t limit) {
  DecodeRunRow(ctx, row, limit, kByteRunFormat);
  return limit;
}

}  // namespace

void DecodeByteRunSvga(ViewerContext& ctx) { WalkFrameRows(ctx, ByteRunRow); }
