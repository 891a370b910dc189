// BYTE_RUN on the SVGA path: packet rules, the two routes of a row, stale LineBuffer bytes and
// clipping to the frame.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/decode_svga/svga_support.h"

namespace svga_test {
namespace {

using flicwriter::Raw;

struct PacketCase {
  const char* name;
  Bytes row;  // one row record
  Bytes expected;
};

Bytes Repeated(std::size_t count, std::uint8_t value) { return Bytes(count, value); }
Bytes Counting(std::size_t count) {
  Bytes b(count);
  for (std::size_t i = 0; i < count; ++i) b[i] = static_cast<std::uint8_t>(i);
  return b;
}
Bytes Join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class ByteRunPackets : public testing::TestWithParam<PacketCase> {};

TEST_P(ByteRunPackets, DecodeToTheirBytesAndEndWhereTheRowEnds) {
  const PacketCase& c = GetParam();
  DecoderRig player;
  const auto width = static_cast<std::uint16_t>(c.expected.size());
  player.SetUp({8, 640, 480}, OneFrame(width, 1, 8, {Raw(15, c.row), Marker(1, 2, 3)}), 0xEE);
  ASSERT_EQ(player.Play(), 0);
  EXPECT_EQ(player.BytesAt(0, 0, width), c.expected);
  EXPECT_EQ(player.ChangedOutsideFrame(), 0u);
  EXPECT_TRUE(DacEntry0Is(player, 1, 2, 3));
}

INSTANTIATE_TEST_SUITE_P(
    ByteRunSvga, ByteRunPackets,
    testing::Values(PacketCase{"RunRepeatsOneValue", {1, 3, 7}, {7, 7, 7}},
                    PacketCase{"LiteralCopiesValues", {1, 0xFD, 1, 2, 3}, {1, 2, 3}},
                    PacketCase{"CountZeroConsumesOnlyItsByte", {2, 0, 2, 5}, {5, 5}},
                    PacketCase{"Count127IsTheLongestRun", {1, 0x7F, 4}, Repeated(127, 4)},
                    PacketCase{"Count128IsTheLongestLiteral", Join({1, 0x80}, Counting(128)), Counting(128)},
                    PacketCase{"PacketsFollowOneAnother", {3, 2, 9, 0xFE, 1, 2, 1, 8}, {9, 9, 1, 2, 8}}),
    [](const testing::TestParamInfo<PacketCase>& info) { return info.param.name; });

TEST(ByteRunSvga, RowCrossingBankIsStagedAndGivesTheSameBytes) {
  // 640 bytes per line: row 102 starts at 65,280 and ends in bank 1.
  DecoderRig player;
  const Picture picture = Pattern(640, 104, 1);
  player.SetUp({8, 640, 480}, OneFrame(640, 104, 8, {flicwriter::ByteRun(picture)}), 0xEE);
  ASSERT_EQ(player.Play(), 0);
  EXPECT_EQ(player.Frame().pixels, picture.pixels);
  EXPECT_EQ(std::memcmp(player.Memory() + 65280, picture.Row(102), 256), 0);
  EXPECT_EQ(std::memcmp(player.Memory() + 65536, picture.Row(102) + 256, 384), 0);
  EXPECT_EQ(player.BankMoves(), (std::vector<std::uint16_t>{0, 1}));
}

// Rows of packet count 0: the straight route leaves a row as it was, the LineBuffer route writes
// the whole staged row.
Bytes EmptyRows(std::size_t rows) { return Bytes(rows, 0); }

TEST(ByteRunSvga, RowEndingAtBankBoundaryTakesTheLineBufferRoute) {
  // 1024 bytes per line: row 63 ends exactly at 65,536, so the byte after it is in bank 1.
  DecoderRig player;
  player.SetUp({8, 1024, 768}, OneFrame(1024, 65, 8, {Raw(15, EmptyRows(65))}), 0xEE);
  std::memset(player.ctx.LineBuffer, 0x5A, kLineBufferSize);
  ASSERT_EQ(player.Play(), 0);
  EXPECT_EQ(player.BytesAt(0, 62, 1024), Repeated(1024, 0xEE));
  EXPECT_EQ(player.BytesAt(0, 63, 1024), Repeated(1024, 0x5A));
  EXPECT_EQ(player.BytesAt(0, 64, 1024), Repeated(1024, 0xEE));
}

TEST(ByteRunSvga, ShortStagedRowShowsWhatAnEarlierStagedRowLeft) {
  // At 640 bytes per line rows 102 and 204 cross a bank boundary.
  DecoderRig player;
  const Picture picture = Pattern(640, 205, 1);
  // Rows 0 to 203 as the encoder writes them, then row 204 as one run of 5 bytes.
  ByteSink body;
  body.Append(flicwriter::ByteRun(Pattern(640, 204, 1)).body).U8(1).U8(5).U8(0x77);
  player.SetUp({8, 640, 480}, OneFrame(640, 205, 8, {Raw(15, body.bytes)}), 0xEE);
  ASSERT_EQ(player.Play(), 0);
  Bytes expected(picture.Row(102), picture.Row(102) + 640);
  std::memset(expected.data(), 0x77, 5);
  EXPECT_EQ(player.BytesAt(0, 204, 640), expected);
  EXPECT_EQ(player.BytesAt(0, 103, 640), Bytes(picture.Row(103), picture.Row(103) + 640));
}

TEST(ByteRunSvga, ValuesPastTheFrameRowAreClippedOnBothRoutes) {
  // A 100-pixel frame at byte 540 of 640-byte lines: row 101 does not fit its bank.
  DecoderRig player;
  ByteSink body;
  for (std::uint8_t y = 0; y < 102; ++y) {
    if (y % 2 == 0) {
      body.U8(2).U8(0x7F).U8(y).U8(0x7F).U8(y);  // 254 bytes of y
    } else {
      body.U8(1).U8(0x80).Append(Repeated(128, y));  // a literal of 128 bytes of y
    }
  }
  player.SetUp({8, 640, 480, 540, 0}, OneFrame(100, 102, 8, {Raw(15, body.bytes), Marker(4, 5, 6)}), 0xEE);
  ASSERT_EQ(player.Play(), 0);
  for (std::uint8_t y = 0; y < 102; ++y)
    EXPECT_EQ(player.BytesAt(0, y, 100), Repeated(100, y)) << "row " << +y;
  EXPECT_EQ(player.ChangedOutsideFrame(), 0u);
  EXPECT_TRUE(DacEntry0Is(player, 4, 5, 6));
}

}  // namespace
}  // namespace svga_test
