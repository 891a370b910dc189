// DELTA_FLC on the VGA path: skip words, packet counts, byte skips, word runs and literals on
// 320-byte rows, the odd-width byte and the ignored words.
#include <gtest/gtest.h>

#include "tests/decode_vga/vga_support.h"

namespace vgatest {
namespace {

Chunk DeltaFlc(const ByteSink& body) { return flicwriter::Raw(flicwriter::kDeltaFlc, body.bytes); }

TEST(DeltaFlcVga, SkipOfFiveRowsMovesTheFirstCountedRowToOffset1600) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ByteSink body;
  body.S16(1).S16(-5).U16(1).U8(0).S8(1).U8(0x34).U8(0x12);
  ASSERT_EQ(rig.Play(OneFrame({DeltaFlc(body), Marker(0x42)})), 0);
  EXPECT_EQ(rig.ChangedInFirstBank(), (std::vector<std::size_t>{0, 1600, 1601}));
  EXPECT_EQ(rig.Memory()[1600], 0x34);
  EXPECT_EQ(rig.Memory()[1601], 0x12);
}

TEST(DeltaFlcVga, ColumnSkipOfThreeMovesThreeBytes) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ByteSink body;
  body.S16(1).U16(1).U8(3).S8(1).U8(0xA1).U8(0xA2);
  ASSERT_EQ(rig.Play(OneFrame({DeltaFlc(body)})), 0);
  EXPECT_EQ(rig.ChangedInFirstBank(), (std::vector<std::size_t>{3, 4}));
  EXPECT_EQ(rig.Memory()[3], 0xA1);
}

TEST(DeltaFlcVga, NegativeRunCountRepeatsOneWordLowByteFirst) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ByteSink body;
  body.S16(2).U16(0).U16(2).U8(1).S8(-3).U8(0xAB).U8(0xCD).U8(0).S8(-128).U8(7).U8(7);
  ASSERT_EQ(rig.Play(OneFrame({DeltaFlc(body), Marker(0x42)})), 0);
  const Bytes expected = {0xAB, 0xCD, 0xAB, 0xCD, 0xAB, 0xCD};
  EXPECT_EQ(Bytes(rig.Memory() + 321, rig.Memory() + 327), expected);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(rig.Memory()[327 + i], 7) << i;
  EXPECT_EQ(rig.ChangedInFirstBank().size(), 1u + 6 + 256);
}

TEST(DeltaFlcVga, LiteralWordsKeepTheirFileOrder) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ByteSink body;
  body.S16(1).U16(1).U8(10).S8(2).U8(1).U8(2).U8(3).U8(4);
  ASSERT_EQ(rig.Play(OneFrame({DeltaFlc(body)})), 0);
  EXPECT_EQ(Bytes(rig.Memory() + 10, rig.Memory() + 14), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(rig.ChangedInFirstBank().size(), 4u);
}

TEST(DeltaFlcVga, LastByteWordLandsInTheLastColumnOfTheRowCurrentWhenItIsRead) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ByteSink body;
  // The odd-width byte comes before a skip: it stays on row 0; the packets go to row 2.
  body.S16(1).U16(0x8042).S16(-2).U16(1).U8(0).S8(1).U8(5).U8(6);
  ASSERT_EQ(rig.Play(OneFrame({DeltaFlc(body)})), 0);
  EXPECT_EQ(rig.ChangedInFirstBank(), (std::vector<std::size_t>{319, 640, 641}));
  EXPECT_EQ(rig.Memory()[319], 0x42);
}

TEST(DeltaFlcVga, LineCount32767DecodesNoRow) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ByteSink body;
  body.S16(32767).U16(1).U8(0).S8(1).U8(5).U8(6);
  ASSERT_EQ(rig.Play(OneFrame({DeltaFlc(body)})), 0);
  EXPECT_TRUE(rig.ChangedInFirstBank().empty());
}

TEST(DeltaFlcVga, SkipsOfMoreThanAThousandRowsAreIgnored) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ByteSink body;
  body.S16(1).S16(-1001).U16(0xC000).U16(1).U8(0).S8(1).U8(5).U8(6);
  ASSERT_EQ(rig.Play(OneFrame({DeltaFlc(body)})), 0);
  EXPECT_EQ(rig.ChangedInFirstBank(), (std::vector<std::size_t>{0, 1}));
}

TEST(DeltaFlcVga, LineCountZeroConsumesOnlyItsWord) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ByteSink body;
  body.S16(0);
  ASSERT_EQ(rig.Play(OneFrame({DeltaFlc(body), Marker(0x42)})), 0);
  EXPECT_EQ(rig.ChangedInFirstBank(), std::vector<std::size_t>{0});
}

TEST(DeltaFlcVga, RowsBelowTheScreenAndWordsPastTheRowEndAreClipped) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ByteSink body;
  // Row 0: a run from column 317 over the row's end, cut after one byte of its third word.
  body.S16(2).U16(2).U8(255).S8(0).U8(62).S8(-3).U8(0x11).U8(0x22);
  // 199 rows down is row 200, below the screen: consumed, nothing stored, no wrap to row 0.
  body.S16(-199).U16(1).U8(0).S8(-2).U8(0x33).U8(0x44);
  ASSERT_EQ(rig.Play(OneFrame({DeltaFlc(body), Marker(0x42)})), 0);
  EXPECT_EQ(rig.ChangedInFirstBank(), (std::vector<std::size_t>{0, 317, 318, 319}));
  EXPECT_EQ(rig.Memory()[317], 0x11);
  EXPECT_EQ(rig.Memory()[318], 0x22);
  EXPECT_EQ(rig.Memory()[319], 0x11);
}

}  // namespace
}  // namespace vgatest
