// The short packets of delta rows by the processor's byte-masked stores: one copy for each size of unit,
// compiled for those instructions and called only on a processor that has them.
#include "viewer/decode/delta_packets.h"

#if defined(__x86_64__)
template <int kUnit>
[[gnu::flatten]] std::int32_t MaskedShortPackets(MaskedRow& target, std::int32_t skipBytes,
                                                 const std::uint8_t*& p, const std::uint8_t* end,
                                                 std::int32_t packets) {
  return ShortPackets(target, {kUnit, kUnit, skipBytes}, MaskedStores<kUnit>{}, p, end, packets);
}

template std::int32_t MaskedShortPackets<1>(MaskedRow&, std::int32_t, const std::uint8_t*&,
                                            const std::uint8_t*, std::int32_t);
template std::int32_t MaskedShortPackets<2>(MaskedRow&, std::int32_t, const std::uint8_t*&,
                                            const std::uint8_t*, std::int32_t);
template std::int32_t MaskedShortPackets<3>(MaskedRow&, std::int32_t, const std::uint8_t*&,
                                            const std::uint8_t*, std::int32_t);
#endif
