// The SVGA frame path: the chunk loop, the dispatch, FLI_COPY rows, PSTAMP, chunk sizes that lie,
// and the report of a type the path does not handle.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/decode_svga/svga_support.h"

namespace svga_test {
namespace {

using flicwriter::Raw;

class ChunkCounts : public testing::TestWithParam<std::uint16_t> {};

// Only the count field is overridden; both chunks are still in the frame's data. Neither the
// copy's 0x42 pixels nor the marker's colour may appear, and the frame still counts as completed.
TEST_P(ChunkCounts, BelowOneDrawNothing) {
  Flic flic = OneFrame(64, 4, 8, {flicwriter::FliCopy(Picture::Filled(64, 4, 1, 0x42)), Marker(1, 2, 3)});
  flic.records[0].chunksOverride = GetParam();
  DecoderRig player;
  player.SetUp({8, 640, 480}, flic, 0xEE);
  ASSERT_EQ(player.Play(), 0);
  EXPECT_EQ(player.Frame().pixels, Bytes(64 * 4, 0xEE));
  EXPECT_FALSE(DacEntry0Is(player, 1, 2, 3));
  EXPECT_EQ(player.Completed(), std::vector<bool>{true});
}

// Read as signed 16-bit numbers, 0x8000 is -32768 and 0xFFFF is -1, so all three counts are below
// one.
INSTANTIATE_TEST_SUITE_P(SvgaFrame, ChunkCounts, testing::Values(0, 0x8000, 0xFFFF));

struct PstampCase {
  const char* name;
  // The bytes really written after the chunk header; size is what the header claims.
  std::uint16_t bodyBytes;
  std::int32_t size;
};

class Pstamps : public testing::TestWithParam<PstampCase> {};

// The marker is found only if the distance passed over equals bodyBytes. In the wrapping case
// 65552 - 6 = 65546, which is 10 modulo 65536, the length of the body; without the wrap the marker
// would be skipped too.
TEST_P(Pstamps, PassOverSizeMinusSixBytesModulo65536) {
  const PstampCase& c = GetParam();
  Chunk stamp = flicwriter::Pstamp(c.bodyBytes);
  stamp.sizeOverride = c.size;
  DecoderRig player;
  player.SetUp({8, 640, 480}, OneFrame(16, 16, 8, {stamp, Marker(9, 8, 7)}));
  ASSERT_EQ(player.Play(), 0);
  EXPECT_TRUE(DacEntry0Is(player, 9, 8, 7));
}

INSTANTIATE_TEST_SUITE_P(SvgaFrame, Pstamps,
                         testing::Values(PstampCase{"Size6PassesOverNothing", 0, 6},
                                         PstampCase{"Size1206PassesOver1200Bytes", 1200, 1206},
                                         PstampCase{"SizeAbove65541Wraps", 10, 65536 + 16}),
                         [](const testing::TestParamInfo<PstampCase>& info) { return info.param.name; });

// Row 102 starts at 102 * 640 = 65280, so 256 of its bytes fit below 65536 and the other 384 open
// bank 1. The picture is 103 rows high to make this its last row. The exact list of bank moves
// also fails if a bank is selected more often than needed.
TEST(SvgaFrame, FliCopyRowCrossingBankIsSplit256And384) {
  DecoderRig player;
  const Picture picture = Pattern(640, 103, 1);
  player.SetUp({8, 640, 480}, OneFrame(640, 103, 8, {flicwriter::FliCopy(picture)}));
  ASSERT_EQ(player.Play(), 0);
  EXPECT_EQ(std::memcmp(player.Memory() + 65280, picture.Row(102), 256), 0);
  EXPECT_EQ(std::memcmp(player.Memory() + 65536, picture.Row(102) + 256, 384), 0);
  EXPECT_EQ(player.BankMoves(), (std::vector<std::uint16_t>{0, 1}));
}

TEST(SvgaFrame, FliCopyOf24BitAnimationOn32BitScreenTakes3BytesPerPixel) {
  DecoderRig player;
  const Picture picture = Pattern(320, 200, 3);
  // The offset across is in bytes: 640 is 160 pixels of 4 bytes, which with 140 rows centres a
  // 320x200 frame on 640x480.
  player.SetUp({32, 640, 480, 640, 140},
               OneFrame(320, 200, 24, {flicwriter::FliCopy(picture), Marker(1, 1, 2)}), 0xEE);
  // The body holds 320 * 200 * 3 = 192,000 bytes. Taking 4 bytes per pixel from it would shift the
  // colours and run past the marker.
  ASSERT_EQ(player.Play(), 0);
  EXPECT_EQ(player.Frame().pixels, Widened(picture).pixels);
  EXPECT_EQ(player.BytesAt(0, 0, 8), (Bytes{picture.pixels[0], picture.pixels[1], picture.pixels[2], 0,
                                            picture.pixels[3], picture.pixels[4], picture.pixels[5], 0}));
  EXPECT_EQ(player.ChangedOutsideFrame(), 0u);
  EXPECT_TRUE(DacEntry0Is(player, 1, 1, 2));
}

// Chunks whose size field is wrong: the next chunk is read where the decoder stopped.
struct LyingCase {
  const char* name;
  Chunk (*chunk)(const Picture&);
  // Replaces the size field only; the body stays as the encoder made it.
  std::int32_t size;
};

// These wrappers give the encoders the one signature that LyingCase::chunk can point to.
Chunk ByteRunOf(const Picture& p) { return flicwriter::ByteRun(p); }
Chunk FliCopyOf(const Picture& p) { return flicwriter::FliCopy(p); }
Chunk DeltaFlcOf(const Picture& p) {
  // The delta is taken against an all-zero picture, so it gives the right result only on a frame
  // that holds zeros before it is played.
  return flicwriter::DeltaFlc(Picture::Filled(p.width, p.height, 1, 0), p);
}

class LyingSizes : public testing::TestWithParam<LyingCase> {};

// The decoder has to find the body's end from the picture's dimensions and the packets. A 200x30
// FLI_COPY takes 6,000 bytes whether its size field says 7 or -1. Trusting the field would start
// the next header inside the body or far beyond it, and the marker would be lost.
TEST_P(LyingSizes, NextChunkFollowsTheDecodedBody) {
  const LyingCase& c = GetParam();
  const Picture picture = Pattern(200, 30, 1);
  Chunk chunk = c.chunk(picture);
  chunk.sizeOverride = c.size;
  DecoderRig player;
  player.SetUp({8, 640, 480}, OneFrame(200, 30, 8, {chunk, Marker(6, 6, 6)}));
  ASSERT_EQ(player.Play(), 0);
  EXPECT_EQ(player.Frame().pixels, picture.pixels);
  EXPECT_TRUE(DacEntry0Is(player, 6, 6, 6));
}

INSTANTIATE_TEST_SUITE_P(SvgaFrame, LyingSizes,
                         testing::Values(LyingCase{"ByteRunSizeTooSmall", ByteRunOf, 6},
                                         LyingCase{"ByteRunSizeTooLarge", ByteRunOf, 1000000},
                                         LyingCase{"FliCopySizeTooSmall", FliCopyOf, 7},
                                         LyingCase{"FliCopySizeNegative", FliCopyOf, -1},
                                         LyingCase{"DeltaFlcSizeTooSmall", DeltaFlcOf, 8}),
                         [](const testing::TestParamInfo<LyingCase>& info) { return info.param.name; });

// The delta chunks reach their decoders at the pixel sizes the dispatch names.
struct DeltaCase {
  const char* name;
  // The screen's pixel size, while depth is the animation's; they differ only for a 24-bit
  // animation on a 32-bit screen.
  std::uint16_t bitsPerPixel;
  std::uint16_t depth;
  // True for DEEP_LC, false for DELTA_FLC. At 16 bits both are tried.
  bool deep;
};

class DeltaDispatch : public testing::TestWithParam<DeltaCase> {};

TEST_P(DeltaDispatch, DrawsTheNextPicture) {
  const DeltaCase& c = GetParam();
  // Bytes per pixel in the file: 8 bits give 1, 16 give 2 and 24 give 3. A 32-bit screen also
  // takes 3, since the animation it shows is 24 bits deep.
  const std::uint16_t pixel = c.bitsPerPixel == 32 ? 3 : static_cast<std::uint16_t>((c.bitsPerPixel + 7) / 8);
  const Picture previous = Pattern(120, 20, pixel, 1);
  const Picture next = Pattern(120, 20, pixel, 2);
  const Chunk delta = c.deep ? flicwriter::DeepLc(previous, next) : flicwriter::DeltaFlc(previous, next);
  DecoderRig player;
  player.SetUp({c.bitsPerPixel, 640, 480},
               OneFrame(120, 20, c.depth, {flicwriter::FliCopy(previous), delta}));
  ASSERT_EQ(player.Play(), 0);
  EXPECT_EQ(player.Frame().pixels, c.bitsPerPixel == 32 ? Widened(next).pixels : next.pixels);
}

INSTANTIATE_TEST_SUITE_P(SvgaFrame, DeltaDispatch,
                         testing::Values(DeltaCase{"DeltaFlcAt8Bits", 8, 8, false},
                                         DeltaCase{"DeltaFlcAt16Bits", 16, 16, false},
                                         DeltaCase{"DeepLcAt16Bits", 16, 16, true},
                                         DeltaCase{"DeepLcAt24Bits", 24, 24, true},
                                         DeltaCase{"DeepLcAt32Bits", 32, 24, true}),
                         [](const testing::TestParamInfo<DeltaCase>& info) { return info.param.name; });

// Types the path does not handle end the program with the four-line report.
struct ReportCase {
  const char* name;
  std::uint16_t type;
  std::int32_t size;
  std::size_t record;  // the record holding the chunk, as its second chunk
};

class UnrecognisedChunks : public testing::TestWithParam<ReportCase> {};

// The report counts frames from 0 and chunks from 1, so the odd chunk, second in its record, is
// chunk 2. Its size is printed as a signed number, as the -2 case shows.
TEST_P(UnrecognisedChunks, ReportTypeFrameChunkAndSizeAndExitWith1) {
  const ReportCase& c = GetParam();
  Chunk odd = Raw(c.type, Bytes(10, 0));
  odd.sizeOverride = c.size;
  Flic flic;
  flic.width = 16;
  flic.height = 16;
  flic.framesOverride = 10;
  // Room for the record under test and one after it. The records before it hold no chunks, so
  // playing them changes nothing.
  flic.records.resize(c.record + 2);
  flic.records[c.record].chunks = {Marker(1, 2, 3), odd, Marker(4, 5, 6)};
  DecoderRig player;
  player.SetUp({8, 640, 480}, flic);
  EXPECT_EQ(player.Play(c.record + 1), 1);
  const std::string type = std::to_string(c.type);
  EXPECT_EQ(player.machine.ConsoleLines(),
            (std::vector<std::string>{"ERROR: Unrecognized chunk type, " + type + " in frame " +
                                          std::to_string(c.record) + ", chunk 2 of 10.",
                                      "2", "chunk type=" + type, "chunk size=" + std::to_string(c.size)}));
  // The screen must be back in text mode by the time the program ends, so that the report can be
  // read.
  EXPECT_EQ(player.machine.Card().Kind(), machine::ScreenKind::Text);
  EXPECT_TRUE(DacEntry0Is(player, 1, 2, 3));  // nothing after the chunk was decoded
}

// Type 12 is refused at this depth, and so is type 27, which the dispatch takes only at 2 or more
// bytes per pixel.
INSTANTIATE_TEST_SUITE_P(SvgaFrame, UnrecognisedChunks,
                         testing::Values(ReportCase{"Type99", 99, 16, 0}, ReportCase{"DeltaFli", 12, 16, 0},
                                         ReportCase{"DeepLcAtOneBytePerPixel", 27, 16, 0},
                                         ReportCase{"InALaterFrame", 99, 16, 2},
                                         ReportCase{"SizeIsSigned", 99, -2, 0}),
                         [](const testing::TestParamInfo<ReportCase>& info) { return info.param.name; });

TEST(SvgaFrame, FrameWhoseDataEndsInsideAChunkStopsCleanly) {
  Chunk chunk = flicwriter::FliCopy(Pattern(200, 30, 1));
  // 2,050 of the 6,000 bytes remain: rows 0 to 9 whole and 50 bytes of row 10.
  chunk.body.resize(200 * 10 + 50);  // ten rows and part of the eleventh
  DecoderRig player;
  player.SetUp({8, 640, 480}, OneFrame(200, 30, 8, {chunk}), 0xEE);
  ASSERT_EQ(player.Play(), 0);
  // Running out of data is not an error: the exit code stays 0, and only this flag tells that the
  // frame was cut short.
  EXPECT_EQ(player.Completed(), std::vector<bool>{false});
  const Picture picture = Pattern(200, 30, 1);
  // Row 9 is the last whole row and row 11 the first with no data. Row 10, which is cut, is
  // deliberately left unchecked.
  EXPECT_EQ(player.BytesAt(0, 9, 200), Bytes(picture.Row(9), picture.Row(9) + 200));
  EXPECT_EQ(player.BytesAt(0, 11, 200), Bytes(200, 0xEE));
}

}  // namespace
}  // namespace svga_test
