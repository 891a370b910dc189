// DecodeDeepLc: the SVGA decoder of DEEP_LC bodies at 2, 3 and 4 bytes per pixel.
#include "viewer/decode/chunk_decoders.h"
#include "viewer/decode/delta_opcodes.h"
#include "viewer/decode/delta_packets.h"

// kRunWriter: 2-byte pixels on the direct path cross bank boundaries as a run writer. 3-byte
// pixel values, too, are read straight out of FrameDataBuffer while a whole packet is loaded:
// the same bytes as through the reader, without its test and call per field. DEEP_LC rows are
// whole pixels: the odd-byte words are passed over.
void DecodeDeepLc(ViewerContext& ctx) {
  switch (ctx.display.BytesPerPixel) {
    case 2:
      WalkDeltaRows(ctx, DecodeDeltaRow<DeepPixel2, true>, nullptr);
      break;
    case 3:
      WalkDeltaRows(ctx, DecodeDeltaRow<DeepPixel3, false>, nullptr);
      break;
    case 4:
      DecodeDeepLcWidened(ctx);
      break;
    default:
      break;  // the dispatch calls this decoder only at 2, 3 and 4 bytes per pixel
  }
}
