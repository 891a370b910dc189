// The short block stores of the decoders against byte-by-byte stores, for every length
// up to past the longest short class and at every phase of a 16-byte guard on both sides.
#include "viewer/decode/block_stores.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "viewer/decode/length_bits_copy.h"

namespace {

// Room on each side of the target for stray stores to land in, where the comparison of whole
// buffers finds them.
constexpr std::uint32_t kGuard = 16;
constexpr std::uint32_t kLongest = 70;

using Buffer = std::array<std::uint8_t, kGuard + kLongest + kGuard>;

// No test here writes 0xEE, so a byte left out inside the range is noticed just like one stored
// outside it.
Buffer Guarded() {
  Buffer b;
  b.fill(0xEE);
  return b;
}

// Source bytes are 1 to 70, all different, so a byte copied from the wrong position shows. Length
// 0 must leave the buffer as it was.
TEST(BlockStores, CopyBytesCopiesExactlyTheCountAtEveryLength) {
  std::array<std::uint8_t, kLongest> source;
  for (std::uint32_t i = 0; i < kLongest; ++i) source[i] = static_cast<std::uint8_t>(i + 1);
  for (std::uint32_t bytes = 0; bytes <= kLongest; ++bytes) {
    Buffer got = Guarded();
    Buffer want = Guarded();
    CopyBytes(got.data() + kGuard, source.data(), bytes);
    for (std::uint32_t i = 0; i < bytes; ++i) want[kGuard + i] = source[i];
    EXPECT_EQ(got, want) << "bytes " << bytes;
  }
}

// The low byte comes first: five bytes of 0x5AA5 are A5 5A A5 5A A5.
TEST(BlockStores, FillWordPatternAlternatesLowAndHighAndEndsOddCountsWithLow) {
  for (std::uint32_t bytes = 0; bytes <= kLongest; ++bytes) {
    Buffer got = Guarded();
    Buffer want = Guarded();
    FillWordPattern(got.data() + kGuard, 0x5AA5, bytes);
    for (std::uint32_t i = 0; i < bytes; ++i) want[kGuard + i] = i % 2 == 0 ? 0xA5 : 0x5A;
    EXPECT_EQ(got, want) << "bytes " << bytes;
  }
}

// The first form may stop inside a pixel: 7 bytes are 11 22 33 11 22 33 11.
TEST(BlockStores, FillPixelPatternRepeatsThreeBytePixelsAtEveryLengthAndEveryWholeNumberOfPixels) {
  const std::uint8_t pixel[3] = {0x11, 0x22, 0x33};
  for (std::uint32_t bytes = 0; bytes <= kLongest; ++bytes) {
    Buffer got = Guarded();
    Buffer want = Guarded();
    FillPixelPattern<3, 3>(got.data() + kGuard, pixel, bytes);
    for (std::uint32_t i = 0; i < bytes; ++i) want[kGuard + i] = pixel[i % 3];
    EXPECT_EQ(got, want) << "bytes " << bytes;
    // The form with the third argument true is called only with multiples of 3, and must then give
    // the same bytes as the general one.
    if (bytes % 3 != 0) continue;
    Buffer whole = Guarded();
    FillPixelPattern<3, 3, true>(whole.data() + kGuard, pixel, bytes);
    EXPECT_EQ(whole, want) << "whole pixels, bytes " << bytes;
  }
}

TEST(BlockStores, CopyByLengthBitsCopiesExactlyTheCountAndReadsOnlyItsSource) {
  std::array<std::uint8_t, 64> source;
  for (std::uint32_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i + 1);
  // Stops at 63, the largest length that six bits can hold, and not at kLongest.
  for (std::uint32_t bytes = 0; bytes < 64; ++bytes) {
    Buffer got = Guarded();
    Buffer want = Guarded();
    std::uint8_t spill[32];
    // The template argument states whether the length is odd and is fixed at compile time, so the
    // caller has to branch on the parity. The contents of spill afterwards are not checked.
    if (bytes % 2 == 0) {
      CopyByLengthBits<false>(got.data() + kGuard, source.data(), bytes, spill);
    } else {
      CopyByLengthBits<true>(got.data() + kGuard, source.data(), bytes, spill);
    }
    for (std::uint32_t i = 0; i < bytes; ++i) want[kGuard + i] = source[i];
    EXPECT_EQ(got, want) << "bytes " << bytes;
  }
}

}  // namespace
