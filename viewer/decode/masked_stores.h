// Short packets stored with AVX-512's byte-masked stores, on x86-64 processors that have them
// (ViewerContext::maskedStores): one store of exactly a packet's bytes, whatever its length up to
// 63, without a branch on that length and without reading the bytes around it.
#pragma once

#if defined(__x86_64__)
#include <immintrin.h>

#include <cstdint>
#include <cstring>

// The instructions the masked paths use; their functions are compiled for them alone and are
// called only when the processor has them.
#define ANIPAK_MASKED_STORES gnu::target("avx512f,avx512bw,avx512vl,bmi,bmi2")

// The first `bytes` (0 to 64) bytes from `source`, the others 0; the bytes after them are not read.
[[ANIPAK_MASKED_STORES, gnu::always_inline]] inline __m512i LoadFirstBytes(const std::uint8_t* source,
                                                                           std::uint32_t bytes) {
  return _mm512_maskz_loadu_epi8(_bzhi_u64(~std::uint64_t{0}, bytes), source);
}

// 64 bytes of the unit of kUnit bytes (1, 2 or 3) at `value` repeated from its first byte on; the
// 4 bytes at `value` are read.
template <int kUnit>
[[ANIPAK_MASKED_STORES, gnu::always_inline]] inline __m512i RepeatedUnit(const std::uint8_t* value) {
  std::uint32_t first;
  std::memcpy(&first, value, 4);
  if constexpr (kUnit == 1) {
    return _mm512_set1_epi8(static_cast<char>(first));
  } else if constexpr (kUnit == 2) {
    return _mm512_set1_epi16(static_cast<short>(first));
  } else {
    static_assert(kUnit == 3, "units of 1, 2 or 3 bytes");
    // Byte i of the run is the unit's byte i % 3, which every 16-byte lane of the broadcast holds
    // at that index.
    alignas(64) static constexpr std::uint8_t kPhases[64] = {
        0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1,
        2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0};
    return _mm512_shuffle_epi8(_mm512_set1_epi32(static_cast<int>(first)), _mm512_load_si512(kPhases));
  }
}

// The first `bytes` (0 to 64) bytes of `block` at `destination`; the bytes after them are neither
// read nor written.
[[ANIPAK_MASKED_STORES, gnu::always_inline]] inline void StoreFirstBytes(std::uint8_t* destination,
                                                                         __m512i block, std::uint32_t bytes) {
  _mm512_mask_storeu_epi8(destination, _bzhi_u64(~std::uint64_t{0}, bytes), block);
}

// `literal` when `repeat` is false, else `pattern`, by a mask.
[[ANIPAK_MASKED_STORES, gnu::always_inline]] inline __m512i ChooseBlock(bool repeat, __m512i literal,
                                                                        __m512i pattern) {
  return _mm512_mask_blend_epi64(static_cast<__mmask8>(-static_cast<int>(repeat)), literal, pattern);
}
#endif
