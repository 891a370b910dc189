// DEEP_LC at 4 bytes per pixel: each pixel's 3 file bytes stored with a byte 0.
#include "viewer/decode/delta_opcodes.h"
#include "viewer/decode/delta_packets.h"

void DecodeDeepLcWidened(ViewerContext& ctx) {
  WalkDeltaRows(ctx, DecodeDeltaRow<DeepPixel4, false>, nullptr);
}
