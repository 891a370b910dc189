// The short packets of delta rows by the processor's byte-masked stores, compiled for those
// instructions and called only on a processor that has them.
#include "common/assert.h"
#include "viewer/decode/delta_packets.h"

#if defined(__x86_64__)
[[gnu::flatten]] std::int32_t MaskedShortPackets(MaskedRow& target, UnitSizes unit, const std::uint8_t*& p,
                                                 const std::uint8_t* end, std::int32_t packets) {
  if (unit.fileBytes == 3) {
    return ShortPackets(target, FixedUnit<DeepPixel3>{}, MaskedStores<ThreeByteUnits>{}, p, end, packets);
  }
  ANIPAK_ASSERT(unit.fileBytes <= 2 && unit.skipBytes <= 2);
  const bool single = unit.fileBytes == 1;
  const ShiftedUnit shifted{single ? 0 : 1, unit.skipBytes == 1 ? 0 : 1};
  return ShortPackets(target, shifted, MaskedStores<SmallUnits>{{single}}, p, end, packets);
}
#endif
