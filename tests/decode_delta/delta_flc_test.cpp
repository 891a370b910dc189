// DecodeDeltaFlc: line counts, opcode words, packets, the odd-width byte and bank crossings.
#include <gtest/gtest.h>

#include "tests/decode_delta/delta_test_support.h"
#include "viewer/decode/chunk_decoders.h"

namespace {

// The tests that count changed bytes store no 0xEE, because a byte stored with the fill's own
// value would not count.
constexpr std::uint8_t kFill = 0xEE;

Picture Untouched(const DecoderRig& screen) {
  const Picture frame = screen.Frame();
  return Picture::Filled(frame.width, frame.height, frame.bytesPerPixel, kFill);
}

struct LineCountCase {
  std::int16_t lineCount;
};

class DeltaFlcLineCount : public testing::TestWithParam<LineCountCase> {};

TEST_P(DeltaFlcLineCount, DecodesNoRowAndEndsAfterTheCount) {
  DecoderRig screen;
  screen.SetUp({kMode640x480x8, 64, 8, 0, 0}, kFill);
  ByteSink body;
  body.S16(GetParam().lineCount).U16(1).U8(0).S8(1).U8(0x12).U8(0x34);
  ASSERT_TRUE(screen.Decode(DecodeDeltaFlc, body.bytes));
  EXPECT_EQ(screen.ReaderPosition(), 2);
  EXPECT_EQ(DifferingBytes(screen.Frame(), Untouched(screen)), 0u);
}

// 32,767 decodes no row either, as the row loop's definition states beside its signed comparison.
INSTANTIATE_TEST_SUITE_P(ZeroNegativeAnd32767, DeltaFlcLineCount,
                         testing::Values(LineCountCase{0}, LineCountCase{-1}, LineCountCase{-32768},
                                         LineCountCase{32767}));

// Its neighbour 32,766 is an ordinary count: one row with a packet, then 32,765 empty rows.
TEST(DeltaFlc, LineCount32766DecodesEveryRow) {
  DecoderRig screen;
  screen.SetUp({kMode640x480x8, 64, 8, 0, 0}, kFill);
  ByteSink body;
  body.S16(32766).U16(1).U8(0).S8(1).U8(0x12).U8(0x34);
  for (int row = 1; row < 32766; ++row) body.U16(0);
  ASSERT_TRUE(screen.Decode(DecodeDeltaFlc, body.bytes));
  EXPECT_EQ(screen.At(0, 0), 0x12);
  EXPECT_EQ(screen.At(1, 0), 0x34);
  EXPECT_EQ(DifferingBytes(screen.Frame(), Untouched(screen)), 2u);
}

struct OpcodeCase {
  const char* name;
  std::uint16_t word;
  std::int32_t expectedRow;
};

class DeltaFlcOpcodeWord : public testing::TestWithParam<OpcodeCase> {};

// The word before the packet count moves the row down (up to 1000 rows) or is passed over.
TEST_P(DeltaFlcOpcodeWord, SelectsTheRowOfThePacketCount) {
  DecoderRig screen(WideLineCard());
  screen.SetUp({kModeTall8, 320, 1200, 0, 0}, kFill);
  ByteSink body;
  body.S16(1).U16(GetParam().word).U16(1).U8(4).S8(1).U8(0xAB).U8(0xCD);
  ASSERT_TRUE(screen.Decode(DecodeDeltaFlc, body.bytes));
  EXPECT_EQ(screen.ReaderPosition(), static_cast<std::int32_t>(body.bytes.size()));
  EXPECT_EQ(screen.At(4, GetParam().expectedRow), 0xAB);
  EXPECT_EQ(screen.At(5, GetParam().expectedRow), 0xCD);
  EXPECT_EQ(DifferingBytes(screen.Frame(), Untouched(screen)), 2u);
}

// As signed 16-bit numbers 0xFFF9 is -7 and 0xFC18 is -1000, the longest skip. 0xFC17 is -1001 and
// 0xC000 is -16,384, so both leave the packet in row 0.
INSTANTIATE_TEST_SUITE_P(Boundaries, DeltaFlcOpcodeWord,
                         testing::Values(OpcodeCase{"SkipOne", 0xFFFF, 1}, OpcodeCase{"SkipSeven", 0xFFF9, 7},
                                         OpcodeCase{"SkipThousand", 0xFC18, 1000},
                                         OpcodeCase{"ThousandAndOneIgnored", 0xFC17, 0},
                                         OpcodeCase{"LargestSkipClassIgnored", 0xC000, 0}),
                         [](const testing::TestParamInfo<OpcodeCase>& info) {
                           return std::string(info.param.name);
                         });

// A zero packet count is a row of its own: the body above then holds two rows.
TEST(DeltaFlc, PacketCountZeroCountsARow) {
  DecoderRig screen;
  screen.SetUp({kMode640x480x8, 64, 8, 0, 0}, kFill);
  ByteSink body;
  body.S16(2).U16(0).U16(1).U8(0).S8(1).U8(1).U8(2);
  ASSERT_TRUE(screen.Decode(DecodeDeltaFlc, body.bytes));
  EXPECT_EQ(screen.At(0, 1), 1);
  EXPECT_EQ(screen.At(1, 1), 2);
  EXPECT_EQ(DifferingBytes(screen.Frame(), Untouched(screen)), 2u);
}

struct LastByteCase {
  const char* name;
  std::vector<std::uint16_t> opcodes;  // before the packet count
  std::int32_t lastByteRow;
  std::uint8_t value;
  std::int32_t packetRow;
};

// GoogleTest finds this overload through the argument's namespace. Without it a failure would
// print the struct's raw bytes, pointers included.
void PrintTo(const LastByteCase& c, std::ostream* out) { *out << c.name; }

class DeltaFlcOddWidth : public testing::TestWithParam<LastByteCase> {};

// At 1 byte per pixel the byte of a 0x8000..0xBFFF word lands in the last column of the row that
// is current when the word is read, even when a skip word follows it.
TEST_P(DeltaFlcOddWidth, LastByteLandsInTheLastColumnAt1Bpp) {
  DecoderRig screen;
  screen.SetUp({kMode640x480x8, 9, 6, 0, 0}, kFill);
  ByteSink body;
  body.S16(1);
  for (std::uint16_t word : GetParam().opcodes) body.U16(word);
  body.U16(1).U8(0).S8(1).U8(0xAA).U8(0xBB);
  ASSERT_TRUE(screen.Decode(DecodeDeltaFlc, body.bytes));
  EXPECT_EQ(screen.At(8, GetParam().lastByteRow), GetParam().value);
  EXPECT_EQ(screen.At(0, GetParam().packetRow), 0xAA);
  EXPECT_EQ(screen.At(1, GetParam().packetRow), 0xBB);
  EXPECT_EQ(DifferingBytes(screen.Frame(), Untouched(screen)), 3u);
  EXPECT_EQ(screen.ChangedOutsideFrame(), 0u);
}

// The low byte of the word is the value stored. In BetweenSkips 0xFFFF moves to row 1, 0x8005
// stores 0x05 there at column 8, and 0xFFFD moves three rows on, so the packet lands in row 4.
INSTANTIATE_TEST_SUITE_P(Orders, DeltaFlcOddWidth,
                         testing::Values(LastByteCase{"Alone", {0x8005}, 0, 0x05, 0},
                                         LastByteCase{"AfterSkip", {0xFFFE, 0x8005}, 2, 0x05, 2},
                                         LastByteCase{"BeforeSkip", {0x8005, 0xFFFE}, 0, 0x05, 2},
                                         LastByteCase{"BetweenSkips", {0xFFFF, 0x8005, 0xFFFD}, 1, 0x05, 4},
                                         LastByteCase{"LaterWordWins", {0x8005, 0xBF07}, 0, 0x07, 0},
                                         LastByteCase{"HighestWord", {0xBFFF}, 0, 0xFF, 0}),
                         [](const testing::TestParamInfo<LastByteCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(DeltaFlc, LastByteBelongsOnlyToItsRow) {
  DecoderRig screen;
  screen.SetUp({kMode640x480x8, 9, 6, 0, 0}, kFill);
  ByteSink body;
  body.S16(2).U16(0x8005).U16(0).U16(0);
  ASSERT_TRUE(screen.Decode(DecodeDeltaFlc, body.bytes));
  EXPECT_EQ(screen.At(8, 0), 0x05);
  EXPECT_EQ(DifferingBytes(screen.Frame(), Untouched(screen)), 1u);
}

// The byte is drawn when its word is read, so the row's packets that follow may cover it.
TEST(DeltaFlc, PacketsAfterTheLastByteCoverIt) {
  DecoderRig screen;
  screen.SetUp({kMode640x480x8, 9, 6, 0, 0}, kFill);
  ByteSink body;
  body.S16(1).U16(0x8005).U16(1).U8(8).S8(1).U8(0xAA).U8(0xBB);
  ASSERT_TRUE(screen.Decode(DecodeDeltaFlc, body.bytes));
  EXPECT_EQ(screen.At(8, 0), 0xAA);
  EXPECT_EQ(DifferingBytes(screen.Frame(), Untouched(screen)), 1u);
  EXPECT_EQ(screen.ChangedOutsideFrame(), 0u);
}

TEST(DeltaFlc, PacketCount300DecodesEveryPacket) {
  DecoderRig screen;
  screen.SetUp({kMode640x480x8, 640, 4, 0, 0}, kFill);
  ByteSink body;
  body.S16(1).U16(300);
  for (int i = 0; i < 300; ++i)
    body.U8(0).S8(1).U8(static_cast<std::uint8_t>(i)).U8(static_cast<std::uint8_t>(i * 3));
  ASSERT_TRUE(screen.Decode(DecodeDeltaFlc, body.bytes));
  EXPECT_EQ(screen.ReaderPosition(), static_cast<std::int32_t>(body.bytes.size()));
  Picture expected = Untouched(screen);
  for (int i = 0; i < 300; ++i) {
    expected.Row(0)[2 * i] = static_cast<std::uint8_t>(i);
    expected.Row(0)[2 * i + 1] = static_cast<std::uint8_t>(i * 3);
  }
  EXPECT_EQ(DifferingBytes(screen.Frame(), expected), 0u);
}

TEST(DeltaFlc, RepeatOf128StoresOneWord128Times) {
  DecoderRig screen;
  screen.SetUp({kMode640x480x8, 640, 4, 0, 0}, kFill);
  ByteSink body;
  body.S16(1).U16(1).U8(5).S8(-128).U8(0x12).U8(0x34);
  ASSERT_TRUE(screen.Decode(DecodeDeltaFlc, body.bytes));
  EXPECT_EQ(screen.ReaderPosition(), 8);
  for (int i = 0; i < 128; ++i) {
    ASSERT_EQ(screen.At(5 + 2 * i, 0), 0x12) << i;
    ASSERT_EQ(screen.At(6 + 2 * i, 0), 0x34) << i;
  }
  EXPECT_EQ(DifferingBytes(screen.Frame(), Untouched(screen)), 256u);
}

// Rows of packets of every kind and of 0 to 70 words, after skips of 0 to 3 bytes, drawn over a
// filled screen, against the packets applied one by one: short and long packets, literals and
// repeats in any order, each stores exactly its own words. The last rows' packets end at the
// frame's right edge and one step past it, where the store is clipped.
TEST(DeltaFlc, PacketsOfEveryKindAndLengthStoreExactlyTheirWords) {
  constexpr std::int32_t kWidth = 640;
  constexpr std::int32_t kRows = 60;
  DecoderRig screen;
  screen.SetUp({kMode640x480x8, kWidth, kRows, 0, 0}, kFill);
  Picture expected = Untouched(screen);
  ByteSink body;
  body.S16(kRows);
  std::uint32_t seed = 7;  // a fixed sequence of skips, kinds, lengths and values
  auto next = [&seed](std::uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  for (std::int32_t row = 0; row < kRows; ++row) {
    const bool edge = row >= kRows - 2;
    // An edge row's packets end at the right edge, or one word past it.
    const std::int32_t end = edge ? kWidth + 2 * (row - (kRows - 2)) : kWidth - 150;
    ByteSink packets;
    std::int32_t count = 0;
    for (std::int32_t column = 0; column < end;) {
      const auto skip = static_cast<std::int32_t>(edge ? 0 : next(4));
      const auto longest = (end - column - skip) / 2;
      const auto words = std::min(static_cast<std::int32_t>(edge ? 60 : next(71)), longest);
      const bool repeat = next(2) == 0 && words > 0;  // a count of 0 is no repeat: no data
      column += skip;
      packets.U8(static_cast<std::uint8_t>(skip)).S8(static_cast<std::int8_t>(repeat ? -words : words));
      const std::size_t data = packets.bytes.size();
      for (std::int32_t w = 0; w < (repeat ? 1 : words); ++w) {
        packets.U8(static_cast<std::uint8_t>(next(256))).U8(static_cast<std::uint8_t>(next(256)));
      }
      for (std::int32_t b = 0; b < 2 * words; ++b) {
        const std::size_t from = data + static_cast<std::size_t>(repeat ? b % 2 : b);
        if (column + b < kWidth) expected.Row(row)[column + b] = packets.bytes[from];
      }
      column += 2 * words;
      ++count;
      if (words == longest) break;
    }
    body.U16(static_cast<std::uint16_t>(count));
    body.bytes.insert(body.bytes.end(), packets.bytes.begin(), packets.bytes.end());
  }
  ASSERT_TRUE(screen.Decode(DecodeDeltaFlc, body.bytes));
  EXPECT_EQ(screen.ReaderPosition(), static_cast<std::int32_t>(body.bytes.size()));
  EXPECT_EQ(DifferingBytes(screen.Frame(), expected), 0u);
  EXPECT_EQ(screen.ChangedOutsideFrame(), 0u);
}

// Bodies whose only store is two bytes in row 0: the byte pair stands at `column` and nothing
// else changes.
struct TwoByteCase {
  const char* name;
  FrameGeometry geometry;
  Bytes (*body)();
  std::int32_t column;
  std::uint8_t first, second;
};

void PrintTo(const TwoByteCase& c, std::ostream* out) { *out << c.name; }

class DeltaFlcTwoBytes : public testing::TestWithParam<TwoByteCase> {};

TEST_P(DeltaFlcTwoBytes, StoresThePairAndNothingElse) {
  const TwoByteCase& c = GetParam();
  DecoderRig screen;
  screen.SetUp(c.geometry, kFill);
  ASSERT_TRUE(screen.Decode(DecodeDeltaFlc, c.body()));
  EXPECT_EQ(screen.At(c.column, 0), c.first);
  EXPECT_EQ(screen.At(c.column + 1, 0), c.second);
  EXPECT_EQ(DifferingBytes(screen.Frame(), Untouched(screen)), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DeltaFlcTwoBytes,
    testing::Values(
        // At 2 bytes per pixel the last-byte word (0x8005) has no odd byte to place: it is passed over.
        TwoByteCase{"OddWidthWordIsIgnoredAt2Bpp",
                    {kMode800x600x16, 9, 6, 0, 0},
                    [] { return ByteSink().S16(1).U16(0x8005).U16(1).U8(0).S8(1).U8(0xAA).U8(0xBB).bytes; },
                    0,
                    0xAA,
                    0xBB},
        // A run of count 0 stores nothing, and the next packet's skip counts from where it stood.
        TwoByteCase{"RunCountZeroStoresNothing",
                    {kMode640x480x8, 640, 4, 0, 0},
                    [] { return ByteSink().S16(1).U16(2).U8(200).S8(0).U8(3).S8(1).U8(0x77).U8(0x66).bytes; },
                    203,
                    0x77,
                    0x66},
        // The column skip counts bytes, not pixels, at 2 bytes per pixel too.
        TwoByteCase{"ColumnSkipCountsBytesAt2Bpp",
                    {kMode800x600x16, 800, 4, 0, 0},
                    [] { return ByteSink().S16(1).U16(1).U8(3).S8(1).U8(0xAA).U8(0xBB).bytes; },
                    3,
                    0xAA,
                    0xBB}),
    [](const testing::TestParamInfo<TwoByteCase>& info) { return std::string(info.param.name); });

// Row 102 of a 640-byte screen starts at 65,280: column 256 is the first byte of bank 1.
TEST(DeltaFlc, LiteralAcrossBankBoundaryIsSplit) {
  DecoderRig screen;
  screen.SetUp({kMode640x480x8, 640, 480, 0, 0}, kFill);
  const std::vector<std::uint8_t> data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  ByteSink body;
  body.S16(1).S16(-102).U16(1).U8(250).S8(6);
  for (std::uint8_t b : data) body.U8(b);
  ASSERT_TRUE(screen.Decode(DecodeDeltaFlc, body.bytes));
  EXPECT_EQ(screen.AddressOf(250, 102), 65530u);
  EXPECT_EQ(screen.BytesAt(250, 102, 12), data);
  EXPECT_EQ(screen.BankMoves(), (std::vector<std::uint16_t>{0, 1}));
  EXPECT_EQ(DifferingBytes(screen.Frame(), Untouched(screen)), 12u);
}

TEST(DeltaFlc, RepeatAndOddWordAcrossBankBoundaryAreSplit) {
  DecoderRig screen;
  screen.SetUp({kMode640x480x8, 640, 480, 0, 0}, kFill);
  ByteSink body;
  // Row 102: a repeat over the boundary; row 204 (address 130,560, bank 1 then 2 at column 512):
  // a word at column 511 straddles.
  body.S16(2).S16(-102).U16(1).U8(252).S8(-4).U8(0x21).U8(0x43);
  body.S16(-101).U16(3).U8(255).S8(0).U8(255).S8(0).U8(1).S8(1).U8(0x5A).U8(0xA5);
  ASSERT_TRUE(screen.Decode(DecodeDeltaFlc, body.bytes));
  EXPECT_EQ(screen.BytesAt(252, 102, 8),
            (std::vector<std::uint8_t>{0x21, 0x43, 0x21, 0x43, 0x21, 0x43, 0x21, 0x43}));
  EXPECT_EQ(screen.AddressOf(511, 204), 131071u);
  EXPECT_EQ(screen.BytesAt(511, 204, 2), (std::vector<std::uint8_t>{0x5A, 0xA5}));
  EXPECT_EQ(screen.BankMoves(), (std::vector<std::uint16_t>{0, 1, 2}));
  EXPECT_EQ(DifferingBytes(screen.Frame(), Untouched(screen)), 10u);
}

TEST(DeltaFlc, RowInsideOneBankMovesWindowOnlyOnce) {
  DecoderRig screen;
  screen.SetUp({kMode640x480x8, 640, 480, 0, 0}, kFill);
  ByteSink body;
  body.S16(2).S16(-110).U16(2).U8(0).S8(2).U8(1).U8(2).U8(3).U8(4).U8(100).S8(-3).U8(9).U8(9);
  body.U16(1).U8(10).S8(1).U8(7).U8(7);
  ASSERT_TRUE(screen.Decode(DecodeDeltaFlc, body.bytes));
  EXPECT_EQ(screen.BankMoves(), (std::vector<std::uint16_t>{1}));
  EXPECT_EQ(screen.BytesAt(0, 110, 4), (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(screen.BytesAt(104, 110, 6), (std::vector<std::uint8_t>{9, 9, 9, 9, 9, 9}));
  EXPECT_EQ(screen.BytesAt(10, 111, 2), (std::vector<std::uint8_t>{7, 7}));
}

}  // namespace
