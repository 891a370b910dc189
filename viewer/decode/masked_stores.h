// Short packets stored with AVX-512's byte-masked stores, on x86-64 processors that have them
// (ViewerContext::maskedStores): stores of exactly a packet's bytes, 64 at a time, without a
// branch on its length and without reading the bytes around it.
#pragma once

#if defined(__x86_64__)
#include <immintrin.h>

#include <cstdint>
#include <cstring>

// The instructions the masked paths use; their functions are compiled for them alone and are
// called only when the processor has them.
#define ANIPAK_MASKED_STORES gnu::target("avx512f,avx512bw,avx512vl,bmi,bmi2")

// The mask of a block's first `bytes` (0 to 64) bytes.
[[ANIPAK_MASKED_STORES, gnu::always_inline]] inline __mmask64 FirstBytesMask(std::uint32_t bytes) {
  return _bzhi_u64(~std::uint64_t{0}, bytes);
}

// The first `bytes` (0 to 64) bytes from `source`, the others 0; the bytes after them are not read.
[[ANIPAK_MASKED_STORES, gnu::always_inline]] inline __m512i LoadFirstBytes(const std::uint8_t* source,
                                                                           std::uint32_t bytes) {
  return _mm512_maskz_loadu_epi8(FirstBytesMask(bytes), source);
}

// The runs of the units a masked store repeats, 64 bytes of a unit at `value` from its first
// byte on, and the whole number of its bytes in 64 (kStep).

// Units of 1 or 2 bytes, the size given at run time: the pattern's words are the unit's 2 bytes or
// its 1 byte twice; the 2 bytes at `value` are read.
struct SmallUnits {
  static constexpr std::uint32_t kStep = 64;
  bool single;  // units of 1 byte

  [[ANIPAK_MASKED_STORES, gnu::always_inline]] __m512i Of(const std::uint8_t* value) const {
    std::uint16_t word;
    std::memcpy(&word, value, 2);
    const auto twice = static_cast<std::uint16_t>(value[0] * 0x0101u);
    return _mm512_set1_epi16(static_cast<short>(single ? twice : word));
  }
};

// Units of 3 bytes: the unit's 4 bytes at `value` broadcast, byte i of the run taken from their
// byte i % 3, which every 16-byte lane of the broadcast holds at that index.
struct ThreeByteUnits {
  static constexpr std::uint32_t kStep = 63;

  [[ANIPAK_MASKED_STORES, gnu::always_inline]] __m512i Of(const std::uint8_t* value) const {
    std::uint32_t first;
    std::memcpy(&first, value, 4);
    alignas(64) static constexpr std::uint8_t kPhases[64] = {
        0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1,
        2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0};
    return _mm512_shuffle_epi8(_mm512_set1_epi32(static_cast<int>(first)), _mm512_load_si512(kPhases));
  }
};

// The first `bytes` (0 to 64) bytes of `block` at `destination`; the bytes after them are neither
// read nor written.
[[ANIPAK_MASKED_STORES, gnu::always_inline]] inline void StoreFirstBytes(std::uint8_t* destination,
                                                                         __m512i block, std::uint32_t bytes) {
  _mm512_mask_storeu_epi8(destination, FirstBytesMask(bytes), block);
}

// `literal` when `repeat` is false, else `pattern`, by a mask.
[[ANIPAK_MASKED_STORES, gnu::always_inline]] inline __m512i ChooseBlock(bool repeat, __m512i literal,
                                                                        __m512i pattern) {
  return _mm512_mask_blend_epi64(static_cast<__mmask8>(-static_cast<int>(repeat)), literal, pattern);
}
#endif
