// DecodeDeepLc: pixel values of 2, 3 and 4 bytes, pixel skips and bank crossings.
#include <gtest/gtest.h>

#include "tests/decode_delta/delta_test_support.h"
#include "viewer/decode/chunk_decoders.h"

namespace {

constexpr std::uint8_t kFill = 0xEE;

// Takes only the size from the screen, not its pixels, so it gives the starting state even after a
// decode.
Picture Untouched(const DecoderRig& screen) {
  const Picture frame = screen.Frame();
  return Picture::Filled(frame.width, frame.height, frame.bytesPerPixel, kFill);
}

// Checks nothing itself: it writes into the expected picture, which the test compares later. The
// column counts bytes, not pixels, so pixel 2 at 3 bytes per pixel is column 6.
void Expect(Picture& expected, std::int32_t column, std::int32_t row,
            const std::vector<std::uint8_t>& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i)
    expected.Row(static_cast<std::uint16_t>(row))[column + i] = bytes[i];
}

// A repeat of count -128 stores its pixel value 128 times after the skip: the longest repeat.
struct RepeatOf128Case {
  const char* name;
  FrameGeometry geometry;
  std::uint8_t skipPixels;
  std::vector<std::uint8_t> value;  // one pixel, bytes per pixel long
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failing case would be shown as raw bytes.
void PrintTo(const RepeatOf128Case& c, std::ostream* out) { *out << c.name; }

class DeepLcRepeatOf128 : public testing::TestWithParam<RepeatOf128Case> {};

// -128 is the one count whose positive value does not fit in a signed byte, so it must be widened
// before it is negated. At 3 bytes per pixel with 2 pixels skipped, the repeat fills byte columns
// 6 to 389.
TEST_P(DeepLcRepeatOf128, StoresThePixel128Times) {
  const RepeatOf128Case& c = GetParam();
  const auto pixel = static_cast<std::int32_t>(c.value.size());
  DecoderRig screen;
  screen.SetUp(c.geometry, kFill);
  ByteSink body;
  body.S16(1).U16(1).U8(c.skipPixels).S8(-128);
  for (const std::uint8_t b : c.value) body.U8(b);
  ASSERT_TRUE(screen.Decode(DecodeDeepLc, body.bytes));
  // The repeat's value is in the body once, so the reader must stop right behind it: at 3 bytes
  // per pixel after 2 + 2 + 1 + 1 + 3 = 9 bytes.
  EXPECT_EQ(screen.ReaderPosition(), static_cast<std::int32_t>(body.bytes.size()));
  Picture expected = Untouched(screen);
  for (int i = 0; i < 128; ++i) Expect(expected, (c.skipPixels + i) * pixel, 0, c.value);
  EXPECT_EQ(DifferingBytes(screen.Frame(), expected), 0u);
  // Checks the count on its own, without the expected picture's loop: no value byte equals the
  // fill, so each stored byte differs, 128 * 3 = 384 of them.
  EXPECT_EQ(DifferingBytes(screen.Frame(), Untouched(screen)), 128u * c.value.size());
}

INSTANTIATE_TEST_SUITE_P(
    Depths, DeepLcRepeatOf128,
    testing::Values(RepeatOf128Case{"At3BppStores384Bytes", {kMode640x480x24, 640, 4, 0, 0}, 2, {1, 2, 3}},
                    RepeatOf128Case{"At2BppStores256Bytes", {kMode640x480x16, 640, 4, 0, 0}, 1, {1, 2}}),
    [](const testing::TestParamInfo<RepeatOf128Case>& info) { return std::string(info.param.name); });

// The second skip counts from the end of the first pixel: 2 pixels lead to byte 6, the pixel ends
// at 9, and one more skipped pixel leads to byte 12.
TEST(DeepLc, ColumnSkipCountsPixels) {
  DecoderRig screen;
  screen.SetUp({kMode640x480x24, 640, 4, 0, 0}, kFill);
  ByteSink body;
  body.S16(1).U16(2).U8(2).S8(1).U8(7).U8(8).U8(9).U8(1).S8(1).U8(4).U8(5).U8(6);
  ASSERT_TRUE(screen.Decode(DecodeDeepLc, body.bytes));
  Picture expected = Untouched(screen);
  Expect(expected, 6, 0, {7, 8, 9});
  Expect(expected, 12, 0, {4, 5, 6});
  EXPECT_EQ(DifferingBytes(screen.Frame(), expected), 0u);
}

struct FourByteCase {
  const char* name;
  std::int8_t runCount;  // 2: two literal pixels, -2: one pixel repeated twice
  std::uint16_t offsetX;
  std::int32_t row;
  std::int32_t skipPixels;
};

class DeepLcFourBytes : public testing::TestWithParam<FourByteCase> {};

// At 4 bytes per pixel every 3-byte value is followed by a 0, whichever way the row is written.
TEST_P(DeepLcFourBytes, ThreeFileBytesGainAZero) {
  const FourByteCase& c = GetParam();
  DecoderRig screen;
  screen.SetUp({kMode640x480x32, 600, 40, c.offsetX, 0}, kFill);
  ByteSink packets;
  // The run and the closing single pixel; each extra skip packet below adds one.
  std::uint16_t packetCount = 2;
  std::int32_t skip = c.skipPixels;
  // A skip byte holds at most 255, so longer skips use packets with a count of 0, which move on
  // without drawing. 383 becomes 255 and 128, three packets in all.
  for (; skip > 255; skip -= 255, ++packetCount) packets.U8(255).S8(0);
  packets.U8(static_cast<std::uint8_t>(skip)).S8(c.runCount).U8(0x10).U8(0x20).U8(0x30);
  if (c.runCount > 0) packets.U8(0x11).U8(0x21).U8(0x31);
  // Lands right behind the run only if the column moved on by the 8 bytes stored, not by the 6 or
  // 3 bytes read.
  packets.U8(0).S8(1).U8(0x40).U8(0x50).U8(0x60);
  ByteSink body;
  body.S16(1);
  if (c.row > 0) body.S16(static_cast<std::int16_t>(-c.row));
  // The count comes before the packets in the body but is known only after they are built, hence
  // the separate sink.
  body.U16(packetCount).Append(packets.bytes);
  ASSERT_TRUE(screen.Decode(DecodeDeepLc, body.bytes));
  Picture expected = Untouched(screen);
  const std::int32_t column = 4 * c.skipPixels;
  if (c.runCount > 0) {
    Expect(expected, column, c.row, {0x10, 0x20, 0x30, 0x00, 0x11, 0x21, 0x31, 0x00});
  } else {
    Expect(expected, column, c.row, {0x10, 0x20, 0x30, 0x00, 0x10, 0x20, 0x30, 0x00});
  }
  Expect(expected, column + 8, c.row, {0x40, 0x50, 0x60, 0x00});
  EXPECT_EQ(DifferingBytes(screen.Frame(), expected), 0u);
  // The frame is 600 pixels wide on a 640-pixel screen, so a run that went too far to the right
  // would show here.
  EXPECT_EQ(screen.ChangedOutsideFrame(), 0u);
}

// Row 25 starts at 64,000; with 2 bytes of offset the pixel at column 1532 straddles 65,536.
INSTANTIATE_TEST_SUITE_P(BothWriteModes, DeepLcFourBytes,
                         testing::Values(FourByteCase{"LiteralInOneBank", 2, 0, 0, 5},
                                         FourByteCase{"RepeatInOneBank", -2, 0, 0, 5},
                                         FourByteCase{"LiteralAcrossBanks", 2, 2, 25, 383},
                                         FourByteCase{"RepeatAcrossBanks", -2, 2, 25, 383}),
                         [](const testing::TestParamInfo<FourByteCase>& info) {
                           return std::string(info.param.name);
                         });

// The pixel starts at 64,000 + 2 + 1,532 = 65,534: 0x10 and 0x20 end bank 0, while 0x30 and the
// added 0 begin bank 1.
TEST(DeepLc, FourByteStraddleSplitsAtTheBoundary) {
  DecoderRig screen;
  screen.SetUp({kMode640x480x32, 600, 40, 2, 0}, kFill);
  ByteSink body;
  body.S16(1).S16(-25).U16(2).U8(255).S8(0).U8(128).S8(1).U8(0x10).U8(0x20).U8(0x30);
  ASSERT_TRUE(screen.Decode(DecodeDeepLc, body.bytes));
  EXPECT_EQ(screen.AddressOf(4 * 383, 25), 65534u);
  EXPECT_EQ(screen.BytesAt(4 * 383, 25, 4), (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0x00}));
  EXPECT_EQ(screen.BankMoves(), (std::vector<std::uint16_t>{0, 1}));
}

// 640x480 at 3 bytes per pixel: row 34 starts at 65,280 and its pixel 85 starts at 65,535.
TEST(DeepLc, ThreeBytePixelStraddlingBanksIsSplit) {
  // The literal starts at pixel 84, address 65,532. Its first pixel fits in bank 0, the second
  // leaves one byte there and puts two into bank 1, and the third lies wholly in bank 1.
  DecoderRig screen;
  screen.SetUp({kMode640x480x24, 640, 480, 0, 0}, kFill);
  ByteSink body;
  body.S16(1).S16(-34).U16(1).U8(84).S8(3).U8(1).U8(2).U8(3).U8(4).U8(5).U8(6).U8(7).U8(8).U8(9);
  ASSERT_TRUE(screen.Decode(DecodeDeepLc, body.bytes));
  EXPECT_EQ(screen.AddressOf(3 * 85, 34), 65535u);
  EXPECT_EQ(screen.BytesAt(3 * 84, 34, 9), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(screen.BankMoves(), (std::vector<std::uint16_t>{0, 1}));
}

// DEEP_LC has no odd-width byte: 0x8000..0xBFFF words are passed over at every depth.
TEST(DeepLc, HighWordsBeforeThePacketCountAreIgnored) {
  // The width of 9 is odd, so a decoder that treated 0x8005 as an odd-width byte would change the
  // row's end. 0xFC17 is -1001 as a signed word, yet it must not move down any rows: the pixel is
  // still expected in row 0.
  DecoderRig screen;
  screen.SetUp({kMode640x480x16, 9, 4, 0, 0}, kFill);
  ByteSink body;
  body.S16(1).U16(0x8005).U16(0xFC17).U16(1).U8(0).S8(1).U8(0xAA).U8(0xBB);
  ASSERT_TRUE(screen.Decode(DecodeDeepLc, body.bytes));
  Picture expected = Untouched(screen);
  Expect(expected, 0, 0, {0xAA, 0xBB});
  EXPECT_EQ(DifferingBytes(screen.Frame(), expected), 0u);
}

// The row loop is DELTA_FLC's: a line count of 32,767 decodes no row, at every pixel size.
TEST(DeepLc, LineCount32767DecodesNoRow) {
  // The bytes behind the line count form a drawable row. Reader position 2 shows that only the
  // count was read, and the unchanged picture that the row was not drawn.
  for (const auto mode : {kMode640x480x16, kMode640x480x24}) {
    DecoderRig screen;
    screen.SetUp({mode, 64, 8, 0, 0}, kFill);
    ByteSink body;
    body.S16(32767).U16(1).U8(0).S8(1).U8(1).U8(2).U8(3);
    ASSERT_TRUE(screen.Decode(DecodeDeepLc, body.bytes));
    EXPECT_EQ(screen.ReaderPosition(), 2);
    EXPECT_EQ(DifferingBytes(screen.Frame(), Untouched(screen)), 0u);
  }
}

// The line count covers rows with packets, not skipped ones: -3 moves to row 3 without using up a
// line, and the second line follows in row 4. A repeat count of -1 stores its pixel once.
TEST(DeepLc, SkipWordsMoveDownRows) {
  DecoderRig screen;
  screen.SetUp({kMode640x480x24, 64, 8, 0, 0}, kFill);
  ByteSink body;
  body.S16(2).S16(-3).U16(1).U8(1).S8(1).U8(1).U8(2).U8(3).U16(1).U8(0).S8(-1).U8(4).U8(5).U8(6);
  ASSERT_TRUE(screen.Decode(DecodeDeepLc, body.bytes));
  Picture expected = Untouched(screen);
  Expect(expected, 3, 3, {1, 2, 3});
  Expect(expected, 0, 4, {4, 5, 6});
  EXPECT_EQ(DifferingBytes(screen.Frame(), expected), 0u);
}

// 640x480 at 2 bytes per pixel: row 51 starts at 65,280, so pixel 128 is the first of bank 1.
// The direct path writes such a row as a run writer, which moves the window to the next bank as
// soon as an element ends on the boundary.
TEST(DeepLc, RunWriterStepsBankWhenAnElementEndsOnTheBoundary) {
  DecoderRig screen;
  screen.SetUp({kMode640x480x16, 640, 480, 0, 0}, kFill);
  ByteSink body;
  body.S16(1).S16(-51).U16(1).U8(126).S8(2).U8(1).U8(2).U8(3).U8(4);
  // The 4,096 bytes passed as third argument matter. DeltaBankCrossing decodes this same row
  // without them and expects bank 0 alone; here the move to bank 1 is expected although the last
  // byte stored is at 65,535.
  ASSERT_TRUE(screen.Decode(DecodeDeepLc, body.bytes, Bytes(4096, 0)));
  EXPECT_EQ(screen.AddressOf(252, 51), 65532u);
  EXPECT_EQ(screen.BytesAt(252, 51, 4), (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(screen.BankMoves(), (std::vector<std::uint16_t>{0, 1}));
}

// The boundary falls inside a skip, not inside a pixel. The first pixel ends at byte 202, and 100
// skipped pixels lead to 402, address 65,682, which is offset 146 in bank 1. The repeat must land
// there, after a single bank move.
TEST(DeepLc, RunWriterSkipCarriesIntoTheNextBank) {
  DecoderRig screen;
  screen.SetUp({kMode640x480x16, 640, 480, 0, 0}, kFill);
  ByteSink body;
  body.S16(1).S16(-51).U16(2).U8(100).S8(1).U8(1).U8(2).U8(100).S8(-2).U8(3).U8(4);
  ASSERT_TRUE(screen.Decode(DecodeDeepLc, body.bytes, Bytes(4096, 0)));
  Picture expected = Untouched(screen);
  Expect(expected, 200, 51, {1, 2});
  Expect(expected, 402, 51, {3, 4, 3, 4});
  EXPECT_EQ(DifferingBytes(screen.Frame(), expected), 0u);
  EXPECT_EQ(screen.BankMoves(), (std::vector<std::uint16_t>{0, 1}));
}

}  // namespace
