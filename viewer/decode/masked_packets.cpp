// The short packets of delta rows by the processor's byte-masked stores: one copy for every unit,
// compiled for those instructions and called only on a processor that has them.
#include "viewer/decode/delta_packets.h"

#if defined(__x86_64__)
[[gnu::flatten]] std::int32_t MaskedShortPackets(MaskedRow& target, UnitSizes unit, const std::uint8_t*& p,
                                                 const std::uint8_t* end, std::int32_t packets) {
  return ShortPackets(target, unit, MaskedStores(unit.fileBytes), p, end, packets);
}
#endif
