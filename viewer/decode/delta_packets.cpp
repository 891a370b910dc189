// The packets of delta rows placed unit by unit, one copy for every unit size.
#include "viewer/decode/delta_packets.h"

void DecodePlacedPackets(ViewerContext& ctx, PlacedRow& target, std::int32_t packets, bool direct) {
  DecodePackets(ctx, target, packets, direct);
}
