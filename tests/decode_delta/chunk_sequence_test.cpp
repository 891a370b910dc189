// Delta chunks inside a frame on the SVGA path: the next chunk header is read right after the
// decoded body, whatever the chunk's size field says.
#include <gtest/gtest.h>

#include "common/little_endian.h"
#include "tests/decode_delta/delta_test_support.h"
#include "viewer/decode/chunk_decoders.h"

namespace {

struct SequenceCase {
  const char* name;
  VesaMode mode;
  std::uint16_t type;
  std::int32_t firstSizeField;
};

class DeltaChunkSequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(DeltaChunkSequence, NextChunkFollowsTheDecodedBody) {
  const SequenceCase& c = GetParam();
  DecoderRig screen;
  screen.SetUp({c.mode, 40, 10, 0, 0}, 0xEE);
  ByteSink frame;
  // An empty body (line count 0), then a body that draws one 2-byte unit at row 1.
  frame.U32(static_cast<std::uint32_t>(c.firstSizeField)).U16(c.type).S16(0);
  ByteSink second;
  second.S16(1).S16(-1).U16(1).U8(1).S8(1).U8(0x5A).U8(0x6B);
  frame.U32(static_cast<std::uint32_t>(6 + second.bytes.size())).U16(c.type).Append(second.bytes);
  StoreU16(screen.ctx.frameHeader.bytes + 6, 2);  // chunks
  ASSERT_TRUE(screen.Decode(DecodeSvgaFrame, frame.bytes));
  const std::int32_t column = c.type == flicwriter::kDeepLc ? 2 : 1;
  EXPECT_EQ(screen.At(column, 1), 0x5A);
  EXPECT_EQ(screen.At(column + 1, 1), 0x6B);
  EXPECT_EQ(screen.ConsumedBytes(), static_cast<std::int32_t>(frame.bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(
    SizeFields, DeltaChunkSequence,
    testing::Values(SequenceCase{"FlcTrueSize", kMode640x480x8, flicwriter::kDeltaFlc, 8},
                    SequenceCase{"FlcLargerSize", kMode640x480x8, flicwriter::kDeltaFlc, 500},
                    SequenceCase{"FlcSmallerSize", kMode640x480x16, flicwriter::kDeltaFlc, 6},
                    SequenceCase{"DeepLcLargerSize", kMode640x480x16, flicwriter::kDeepLc, 1000}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

}  // namespace
