// BYTE_RUN and DEEP_BRUN rows of 2- and 3-byte pixels in blocks of 64 bytes, one register each,
// compiled for the masked stores' instructions and called only on a processor that has them.
#include "viewer/decode/run_row_formats.h"

#if defined(__x86_64__)
namespace {

// DecodeRunRowAs's stores in blocks of 64 bytes, one register each: a run of up to Units::kStep
// bytes, a literal of up to 64, is one store. WideRunRow takes them into its own code
// (gnu::flatten).
template <class Units>
struct WideRunStores {
  static constexpr std::uint32_t kShortBytes = Units::kStep;
  static constexpr std::uint32_t kBlockBytes = 64;
  static constexpr bool kLongRunsIntoRow = false;
  Units units;

  [[ANIPAK_MASKED_STORES]] void ShortRun(std::uint8_t* destination, const std::uint8_t* value) const {
    _mm512_storeu_si512(destination, units.Of(value));
  }

  [[ANIPAK_MASKED_STORES]] void LongRun(std::uint8_t* destination, const std::uint8_t* value,
                                        std::uint32_t bytes) const {
    const __m512i pattern = units.Of(value);
    for (std::uint32_t at = 0; at < bytes; at += Units::kStep) _mm512_storeu_si512(destination + at, pattern);
  }

  [[ANIPAK_MASKED_STORES]] void Literal(std::uint8_t* destination, const std::uint8_t* values,
                                        std::uint32_t bytes) const {
    std::uint32_t at = 0;
    do {
      _mm512_storeu_si512(destination + at, _mm512_loadu_si512(values + at));
      at += kBlockBytes;
    } while (at < bytes);
  }
};

}  // namespace

[[gnu::flatten, gnu::aligned(64)]] std::uint32_t WideRunRow(ViewerContext& ctx, std::uint8_t* row,
                                                            std::uint32_t limit, std::uint16_t pixelBytes) {
  if (pixelBytes == 3) {
    using Format = FixedRunFormat<3, 3>;
    return DecodeRunRowAs<Format>(ctx, row, limit, WideRunStores<ThreeByteUnits>{});
  }
  using Format = FixedRunFormat<2, 2>;
  return DecodeRunRowAs<Format>(ctx, row, limit, WideRunStores<SmallUnits>{{false}});
}
#endif
