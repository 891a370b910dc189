// BYTE_RUN and DEEP_BRUN rows near the end of a load of frame data: packets are read straight
// out of FrameDataBuffer while they lie wholly in the loaded bytes, through the reader otherwise.
#include <gtest/gtest.h>

#include "tests/decode_svga/svga_support.h"

namespace svga_test {
namespace {

struct NearFillCase {
  const char* name;
  std::uint16_t bitsPerPixel;  // the screen's
  std::uint16_t depth;         // the animation's
};

class RunRowsNearFill : public testing::TestWithParam<NearFillCase> {};

// The same rows decode alike wherever the end of the first 65,535-byte load falls among their
// packets: a PSTAMP chunk in front of the body moves them across it a byte at a time.
TEST_P(RunRowsNearFill, DecodeAlikeWhereverTheLoadEnds) {
  const NearFillCase& c = GetParam();
  constexpr std::uint16_t kWidth = 130;
  constexpr std::uint16_t kHeight = 2;
  const Picture picture = Pattern(kWidth, kHeight, c.depth == 8 ? 1 : c.depth / 8, 3);
  const Chunk rows = c.depth == 8 ? flicwriter::ByteRun(picture) : flicwriter::DeepBrun(picture);
  const Picture expected = c.bitsPerPixel == 32 ? Widened(picture) : picture;
  const std::int32_t bodyBytes = static_cast<std::int32_t>(rows.body.size());
  // Chunk headers of 6 bytes: the first row's packet count lies at 12 + padding in the load.
  for (std::int32_t padding = 65535 - 12 - bodyBytes - 2; padding <= 65535 - 12 + 1; ++padding) {
    DecoderRig player;
    const Chunk pstamp = flicwriter::Raw(flicwriter::kPstamp, Bytes(static_cast<std::size_t>(padding), 0));
    player.SetUp({c.bitsPerPixel, 640, 480}, OneFrame(kWidth, kHeight, c.depth, {pstamp, rows}), 0xEE);
    ASSERT_EQ(player.Play(), 0) << padding;
    ASSERT_EQ(player.Frame().pixels, expected.pixels) << "padding " << padding;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, RunRowsNearFill,
                         testing::Values(NearFillCase{"ByteRun", 8, 8}, NearFillCase{"DeepBrun16", 16, 16},
                                         NearFillCase{"DeepBrun24", 24, 24},
                                         NearFillCase{"DeepBrun24On32", 32, 24}),
                         [](const testing::TestParamInfo<NearFillCase>& info) { return info.param.name; });

}  // namespace
}  // namespace svga_test
