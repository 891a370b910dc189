// The header, frame record and chunk layout that Serialize and SelfViewing produce.
#include <gtest/gtest.h>

#include "tools/flicwriter/flic_writer.h"

namespace {

using flicwriter::Bytes;
using flicwriter::Chunk;
using flicwriter::Flic;
using flicwriter::Frame;

// The top byte is widened to unsigned before its shift, because shifting it as an int could reach
// the sign bit.
std::uint32_t U32At(const Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16At(const Bytes& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Covers the half-open range [from, to), so an empty range counts as zero.
bool AllZero(const Bytes& b, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    if (b[i] != 0) return false;
  }
  return true;
}

// The first record holds one chunk and the second none; the second stands as the ring frame. The
// prefix puts bytes between header and records, so the offsets cannot pass by assuming that
// records start at 128.
Flic TwoRecordFlic(std::uint16_t magic) {
  Flic flic;
  flic.magic = magic;
  flic.width = 320;
  flic.height = 200;
  flic.depth = 8;
  // Too large for 16 bits, so tests can tell a full field from a cut one: the low half is 70005 -
  // 65536 = 4469.
  flic.speed = 70005;
  flic.prefix = Bytes(10, 0xEE);
  flic.records.resize(2);
  flic.records[0].chunks = {flicwriter::Raw(0x1234, {1, 2, 3})};
  return flic;
}

TEST(FlicHeaderLayout, FlcHeaderFieldsAndFrameOffsets) {
  const Bytes b = flicwriter::Serialize(TwoRecordFlic(0xAF12));
  // The first record starts at 138 and takes a 16-byte header plus a chunk of 6 header and 3 body
  // bytes, so the second starts at 163 and the file ends at 179.
  const std::size_t record0 = 128 + 10, record1 = record0 + 16 + 9;
  ASSERT_EQ(b.size(), record1 + 16);
  EXPECT_EQ(U32At(b, 0), b.size());
  EXPECT_EQ(U16At(b, 4), 0xAF12);
  EXPECT_EQ(U16At(b, 6), 1);  // the ring frame is not counted
  EXPECT_EQ(U16At(b, 8), 320);
  EXPECT_EQ(U16At(b, 10), 200);
  EXPECT_EQ(U16At(b, 12), 8);
  EXPECT_EQ(U16At(b, 14), 3);
  EXPECT_EQ(U32At(b, 16), 70005u);
  EXPECT_TRUE(AllZero(b, 20, 80));
  EXPECT_EQ(U32At(b, 80), record0);
  EXPECT_EQ(U32At(b, 84), record1);
  EXPECT_TRUE(AllZero(b, 88, 128));
  EXPECT_EQ(b[128], 0xEE);
  EXPECT_EQ(U16At(b, record0 + 4), 0xF1FA);
}

TEST(FlicHeaderLayout, FliSpeedIsSixteenBitsAndFrameOffsetsAreZero) {
  const Bytes b = flicwriter::Serialize(TwoRecordFlic(0xAF11));
  EXPECT_EQ(U16At(b, 4), 0xAF11);
  EXPECT_EQ(U16At(b, 14), 0);
  EXPECT_EQ(U16At(b, 16), static_cast<std::uint16_t>(70005));
  // The upper half of the speed would be 1, so a zero here shows that it was dropped and did not
  // spill into the next field.
  EXPECT_EQ(U16At(b, 18), 0);
  EXPECT_EQ(U32At(b, 80), 0u);
  EXPECT_EQ(U32At(b, 84), 0u);
}

TEST(FlicHeaderLayout, OverridesReplaceComputedFields) {
  Flic flic = TwoRecordFlic(0xAF12);
  flic.framesOverride = 7;
  flic.oframe1Override = 5;
  flic.oframe2Override = 6;
  // None of the three values match the real layout, so they can only come from the overrides.
  const Bytes b = flicwriter::Serialize(flic);
  EXPECT_EQ(U16At(b, 6), 7);
  EXPECT_EQ(U32At(b, 80), 5u);
  EXPECT_EQ(U32At(b, 84), 6u);
}

TEST(FrameRecordLayout, HeaderChunksAndTrailingBytes) {
  Flic flic;
  Frame frame;
  frame.chunks = {flicwriter::Raw(15, {9, 8}), flicwriter::Black()};
  frame.trailing = {0xAA, 0xBB};
  flic.records = {frame};
  const Bytes b = flicwriter::Serialize(flic);
  const Bytes record(b.begin() + 128, b.end());
  // The record size of 32 counts the trailing bytes too: 16 + 8 + 6 + 2. The chunk count stays at
  // 2.
  const Bytes expected = {32,   0,   0, 0, 0xFA, 0xF1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // record header
                          8,    0,   0, 0, 15,   0,    9, 8,                          // chunk 1
                          6,    0,   0, 0, 13,   0,                                   // chunk 2
                          0xAA, 0xBB};
  EXPECT_EQ(record, expected);
}

TEST(FrameRecordLayout, OverridesReplaceSizesCountAndMagic) {
  Flic flic;
  Chunk chunk = flicwriter::Raw(7, {1});
  chunk.sizeOverride = -2;
  Frame frame;
  frame.chunks = {chunk};
  frame.magic = 0x1234;
  frame.sizeOverride = 99;
  frame.chunksOverride = 5;
  flic.records = {frame};
  const Bytes b = flicwriter::Serialize(flic);
  EXPECT_EQ(U32At(b, 128), 99u);
  EXPECT_EQ(U16At(b, 132), 0x1234);
  EXPECT_EQ(U16At(b, 134), 5);
  // With no prefix the first chunk starts at 128 + 16 = 144. Its size of -2 is stored as a 32-bit
  // two's complement value.
  EXPECT_EQ(U32At(b, 144), 0xFFFFFFFEu);
}

TEST(SelfViewingLayout, ViewerThenFlicThenViewerLength) {
  const Bytes viewer(300, 0x11), flic = {1, 2, 3};
  const Bytes b = flicwriter::SelfViewing(viewer, flic);
  ASSERT_EQ(b.size(), 300u + 3 + 4);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 300), viewer);
  EXPECT_EQ(Bytes(b.begin() + 300, b.begin() + 303), flic);
  // The last four bytes hold the length of the viewer, which is also the offset where the flic
  // begins.
  EXPECT_EQ(U32At(b, 303), 300u);
}

}  // namespace
