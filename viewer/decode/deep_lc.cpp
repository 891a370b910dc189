// DecodeDeepLc: the SVGA decoder of DEEP_LC bodies at 2, 3 and 4 bytes per pixel.
#include "viewer/decode/chunk_decoders.h"
#include "viewer/decode/delta_opcodes.h"
#include "viewer/decode/delta_packets.h"

namespace {

// kRunWriter: 2-byte pixels on the direct path cross bank boundaries as a run writer. 3-byte
// pixel values, too, are read straight out of FrameDataBuffer while a whole packet is loaded:
// the same bytes as through the reader, without its test and call per field.
template <class U, bool kRunWriter>
void DecodeDeepLcRows(ViewerContext& ctx) {
  // DEEP_LC rows are whole pixels: the odd-byte words are passed over.
  WalkDeltaRows(
      ctx,
      [&ctx](std::int32_t row, std::int32_t packets, bool direct) {
        DecodeDeltaRow<U, kRunWriter>(ctx, row, packets, direct);
      },
      [](std::int32_t, std::uint8_t) {});
}

}  // namespace

void DecodeDeepLc(ViewerContext& ctx) {
  switch (ctx.display.BytesPerPixel) {
    case 2:
      DecodeDeepLcRows<DeepPixel2, true>(ctx);
      break;
    case 3:
      DecodeDeepLcRows<DeepPixel3, false>(ctx);
      break;
    case 4:
      DecodeDeepLcRows<DeepPixel4, false>(ctx);
      break;
    default:
      break;  // the dispatch calls this decoder only at 2, 3 and 4 bytes per pixel
  }
}
