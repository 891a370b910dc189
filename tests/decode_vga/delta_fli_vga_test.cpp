// DELTA_FLI on the VGA path: rows from firstLine on, packets by their counts, clipping at the
// screen's edges, and the same screen whether a row record is read directly or through the reader.
#include <gtest/gtest.h>

#include <random>

#include "tests/decode_vga/vga_support.h"
#include "tests/flicwriter/random_pictures.h"

namespace vgatest {
namespace {

Chunk DeltaFli(const ByteSink& body) { return flicwriter::Raw(flicwriter::kDeltaFli, body.bytes); }

TEST(DeltaFliVga, FirstLineTenAndTwoLinesTouchOnlyRowsTenAndEleven) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ByteSink body;
  body.U16(10).U16(2);
  body.U8(1).U8(0).S8(3).U8(1).U8(2).U8(3);  // row 10: literal 1, 2, 3 at column 0
  body.U8(1).U8(5).S8(-4).U8(9);             // row 11: 9 four times from column 5
  ASSERT_EQ(rig.Play(OneFrame({DeltaFli(body)})), 0);
  EXPECT_EQ(rig.ChangedInFirstBank(), (std::vector<std::size_t>{3200, 3201, 3202, 3525, 3526, 3527, 3528}));
  EXPECT_EQ(rig.Memory()[3200], 1);
  EXPECT_EQ(rig.Memory()[3202], 3);
  EXPECT_EQ(rig.Memory()[3525], 9);
  EXPECT_EQ(rig.Memory()[3528], 9);
}

TEST(DeltaFliVga, LineCountZeroDrawsNothingAndTheNextChunkFollowsItsFourBytes) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ByteSink body;
  body.U16(10).U16(0);
  ASSERT_EQ(rig.Play(OneFrame({DeltaFli(body), Marker(0x42)})), 0);
  EXPECT_EQ(rig.ChangedInFirstBank(), std::vector<std::size_t>{0});
  EXPECT_EQ(rig.Memory()[0], 0x42);
}

TEST(DeltaFliVga, PacketCountTwoHundredDecodesTwoHundredPackets) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ByteSink body;
  body.U16(3).U16(1).U8(200);
  for (int i = 0; i < 200; ++i) body.U8(0).S8(1).U8(static_cast<std::uint8_t>(i));
  ASSERT_EQ(rig.Play(OneFrame({DeltaFli(body), Marker(0x42)})), 0);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(rig.Memory()[960 + i], i) << i;
  EXPECT_EQ(rig.Memory()[960 + 200], kSentinel);
  EXPECT_EQ(rig.Memory()[0], 0x42);
}

TEST(DeltaFliVga, PacketCountZeroAndRunCountZeroStoreNothing) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ByteSink body;
  body.U16(0).U16(2).U8(0).U8(2).U8(7).S8(0).U8(0).S8(0);
  ASSERT_EQ(rig.Play(OneFrame({DeltaFli(body), Marker(0x42)})), 0);
  EXPECT_EQ(rig.ChangedInFirstBank(), std::vector<std::size_t>{0});
}

TEST(DeltaFliVga, RowsFromTheTwoHundredthOnAreConsumedNotWrapped) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ByteSink body;
  body.U16(199).U16(3);
  for (int row = 0; row < 3; ++row) body.U8(1).U8(0).S8(-2).U8(static_cast<std::uint8_t>(0x10 + row));
  ASSERT_EQ(rig.Play(OneFrame({DeltaFli(body), Marker(0x42)})), 0);
  EXPECT_EQ(rig.ChangedInFirstBank(), (std::vector<std::size_t>{0, 63680, 63681}));
  EXPECT_EQ(rig.Memory()[63680], 0x10);
}

TEST(DeltaFliVga, FirstLineFarBelowTheScreenDrawsNothing) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ByteSink body;
  body.U16(0xFFFF).U16(2).U8(1).U8(0).S8(-2).U8(5).U8(1).U8(0).S8(1).U8(6);
  ASSERT_EQ(rig.Play(OneFrame({DeltaFli(body), Marker(0x42)})), 0);
  EXPECT_EQ(rig.ChangedInFirstBank(), std::vector<std::size_t>{0});
}

TEST(DeltaFliVga, BytesPastColumn319AreClipped) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ByteSink body;
  body.U16(0).U16(1).U8(2).U8(255).S8(100);  // literal at columns 255..354
  for (int i = 0; i < 100; ++i) body.U8(static_cast<std::uint8_t>(i));
  body.U8(255).S8(-50).U8(7);  // a run from column 610: wholly off the row
  ASSERT_EQ(rig.Play(OneFrame({DeltaFli(body)})), 0);
  const std::vector<std::size_t> changed = rig.ChangedInFirstBank();
  ASSERT_EQ(changed.size(), 65u);
  EXPECT_EQ(changed.front(), 255u);
  EXPECT_EQ(changed.back(), 319u);
  EXPECT_EQ(rig.Memory()[319], 64);
}

// A row record of 255 three-byte packets (766 bytes) is longer than twice the width: it passes
// the direct test but ends exactly at the end of the loaded bytes.
TEST(DeltaFliVga, RecordLongerThanTwiceTheWidthIsNeverReadPastTheLoadedBytes) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ByteSink body;
  body.U16(0).U16(1).U8(255);
  for (int i = 0; i < 255; ++i) body.U8(0).S8(1).U8(static_cast<std::uint8_t>(i));
  ASSERT_EQ(rig.PlayExactBuffer(OneFrame({DeltaFli(body)})), 0);
  EXPECT_TRUE(rig.LastFrameComplete());
  for (int i = 0; i < 255; ++i) ASSERT_EQ(rig.Memory()[i], i) << i;
  EXPECT_EQ(rig.Memory()[255], kSentinel);
}

TEST(DeltaFliVga, RecordCutShortByTheFrameEndStopsTheFrame) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ByteSink body;
  body.U16(0).U16(1).U8(3).U8(0).S8(2).U8(1).U8(2).U8(0).S8(5).U8(3);  // the second literal lacks 4 bytes
  ASSERT_EQ(rig.PlayExactBuffer(OneFrame({DeltaFli(body)})), 0);
  EXPECT_FALSE(rig.LastFrameComplete());
  EXPECT_EQ(rig.Memory()[0], 1);
  EXPECT_EQ(rig.Memory()[1], 2);
}

// A FLI_COPY of 64,006 bytes and padding of `pad` bytes come first, so the first load of 65,535
// bytes ends inside the delta chunk's row records at a different place for every padding; the
// records that start 640 bytes or less before that end are read through the reader.
TEST(DeltaFliVga, RecordsNearTheEndOfTheLoadGiveTheSameScreenAsDirectReading) {
  std::mt19937 rng(1234);
  const Picture first = testpictures::RandomPicture(rng, 320, 200, 1);
  const Picture second = testpictures::Changed(rng, first);
  const Chunk delta = flicwriter::DeltaFli(first, second);
  for (std::uint16_t pad = 0; pad < 700; pad += 7) {
    DecoderRig rig;
    rig.SetUpVga(kSentinel);
    ASSERT_EQ(rig.Play(OneFrame({flicwriter::FliCopy(first), flicwriter::Pstamp(pad), delta, Marker(0x42)})),
              0);
    ASSERT_TRUE(rig.LastFrameComplete());
    Bytes expected = second.pixels;
    expected[0] = 0x42;
    ASSERT_EQ(rig.VisibleScreen(), expected) << "padding " << pad;
  }
}

}  // namespace
}  // namespace vgatest
