// The packets of delta rows that cross a bank boundary: placed unit by unit, one copy for every
// unit size, or as a run writer.
#include "viewer/decode/delta_packets.h"

void DecodePlacedPackets(ViewerContext& ctx, PlacedRow& target, std::int32_t packets, bool direct) {
  DecodePackets(ctx, target, packets, direct);
}

void DecodeRunWriterPackets(ViewerContext& ctx, RunWriterRow& target, std::int32_t packets, bool direct) {
  DecodePackets(ctx, target, packets, direct);
}
