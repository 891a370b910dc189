// The delta decoders at the edges of the loaded data and of the frame: direct decoding near the
// end of FrameDataBuffer, rows longer than the direct bound, truncated bodies and clipping.
#include <gtest/gtest.h>

#include <random>

#include "tests/decode_delta/delta_test_support.h"
#include "viewer/decode/chunk_decoders.h"

namespace {

constexpr std::uint8_t kFill = 0xEE;

struct BodyKind {
  const char* name;
  Decoder decoder;
  VesaMode mode;
  std::uint16_t frameWidth;
  std::uint16_t offsetX;
  std::uint16_t fileBytes;  // per unit
  std::int16_t firstRow;    // the rows described start here; the second one crosses a bank boundary
};

// Narrow frames (row records of random packets are longer than twice their width), placed so
// that the bank boundary falls inside the second row, through a pixel where pixels have 3 or 4
// bytes.
const BodyKind kKinds[] = {
    {"DeltaFlc8", DecodeDeltaFlc, kMode640x480x8, 61, 226, 2, 101},
    {"DeltaFlc16", DecodeDeltaFlc, kMode640x480x16, 30, 226, 2, 50},
    {"DeepLc16", DecodeDeepLc, kMode640x480x16, 30, 226, 2, 50},
    {"DeepLc24", DecodeDeepLc, kMode640x480x24, 40, 197, 3, 33},
    {"DeepLc32", DecodeDeepLc, kMode640x480x32, 40, 1458, 3, 24},
};

// Row records of random packets, many of them one unit long, so that a record is often longer
// than twice the frame's width; literals of 1 to longestLiteral units.
Bytes RandomRecords(std::mt19937& rng, const BodyKind& kind, std::uint16_t rows, std::uint16_t packets,
                    std::uint8_t longestLiteral = 2) {
  ByteSink records;
  records.S16(static_cast<std::int16_t>(-kind.firstRow));
  for (std::uint16_t r = 0; r < rows; ++r) {
    records.U16(packets);
    for (std::uint16_t p = 0; p < packets; ++p) {
      records.U8(static_cast<std::uint8_t>(rng() % 3));
      const int shape = static_cast<int>(rng() % 4);
      const std::int8_t runCount = shape == 0   ? 0
                                   : shape == 1 ? static_cast<std::int8_t>(-1 - rng() % 4)
                                                : static_cast<std::int8_t>(1 + rng() % longestLiteral);
      records.S8(runCount);
      const int values = runCount > 0 ? runCount : runCount < 0 ? 1 : 0;
      for (int b = 0; b < values * kind.fileBytes; ++b) records.U8(static_cast<std::uint8_t>(rng()));
    }
  }
  return records.bytes;
}

Bytes BodyWithPadding(std::uint16_t rows, std::int32_t paddingWords, const Bytes& records) {
  ByteSink body;
  body.S16(static_cast<std::int16_t>(rows));
  for (std::int32_t i = 0; i < paddingWords; ++i) body.U16(0xC000);  // passed over
  body.Append(records);
  return body.bytes;
}

class DeltaNearFill : public testing::TestWithParam<BodyKind> {};

// Decodes `records` at every even distance from the end of the first 65,535-byte load, from well
// before it to just after it, and compares each result with the same rows decoded with the whole
// body loaded.
void ExpectAlikeWhereverTheLoadEnds(const BodyKind& kind, std::uint16_t rows, const Bytes& records) {
  ASSERT_GT(records.size() / rows, 2u * kind.frameWidth);
  const FrameGeometry geometry{kind.mode, kind.frameWidth, 200, kind.offsetX, 0};

  DecoderRig reference;
  reference.SetUp(geometry, kFill);
  ASSERT_TRUE(reference.Decode(kind.decoder, BodyWithPadding(rows, 0, records), Bytes(70000, 0)));
  const Picture expected = reference.Frame();
  EXPECT_EQ(reference.ChangedOutsideFrame(), 0u);
  ASSERT_GT(DifferingBytes(expected,
                           Picture::Filled(expected.width, expected.height, expected.bytesPerPixel, kFill)),
            40u);

  // Records starting from well before the end of the first 65,535-byte load to just after it.
  const std::int32_t firstStart = 65535 - static_cast<std::int32_t>(records.size()) - 8;
  for (std::int32_t start = firstStart; start <= 65537; start += 2) {
    DecoderRig screen;
    screen.SetUp(geometry, kFill);
    const Bytes body = BodyWithPadding(rows, (start - 2) / 2, records);
    ASSERT_TRUE(screen.Decode(kind.decoder, body, Bytes(16, 0))) << start;
    ASSERT_EQ(DifferingBytes(screen.Frame(), expected), 0u) << "records from " << start;
    ASSERT_EQ(screen.ConsumedBytes(), static_cast<std::int32_t>(body.size())) << start;
  }
}

// The same rows decode alike wherever they lie relative to the end of the loaded bytes: read
// directly, read through the reader, or switching to the reader in the middle of a row.
TEST_P(DeltaNearFill, RowsDecodeAlikeWhereverTheLoadEnds) {
  std::mt19937 rng(7);
  ExpectAlikeWhereverTheLoadEnds(GetParam(), 3, RandomRecords(rng, GetParam(), 3, 40));
}

// Literals of up to 127 units: a packet that starts less than the longest packet's length before
// the end of the load may reach past it or lie wholly below it.
TEST_P(DeltaNearFill, LongLiteralsDecodeAlikeWhereverTheLoadEnds) {
  std::mt19937 rng(17);
  ExpectAlikeWhereverTheLoadEnds(GetParam(), 2, RandomRecords(rng, GetParam(), 2, 4, 127));
}

// FrameDataBuffer holds exactly the body: the last row, longer than the direct bound, is read
// without touching a byte past the fill (a heap block of the body's size catches any such read).
TEST_P(DeltaNearFill, LongLastRowIsReadWithinTheLoadedBytes) {
  const BodyKind& kind = GetParam();
  std::mt19937 rng(11);
  const Bytes records = RandomRecords(rng, kind, 2, 60);
  const Bytes body = BodyWithPadding(2, 0, records);
  const FrameGeometry geometry{kind.mode, kind.frameWidth, 200, kind.offsetX, 0};

  DecoderRig reference;
  reference.SetUp(geometry, kFill);
  ASSERT_TRUE(reference.Decode(kind.decoder, body, Bytes(70000, 0)));

  DecoderRig screen;
  screen.SetUp(geometry, kFill);
  ASSERT_TRUE(screen.DecodeExactBuffer(kind.decoder, body));
  EXPECT_EQ(screen.ReaderPosition(), static_cast<std::int32_t>(body.size()));
  EXPECT_EQ(DifferingBytes(screen.Frame(), reference.Frame()), 0u);
}

// Every cut of the body ends the frame's decoding without reading past the loaded bytes, the
// rows that start more than twice the width before the cut being read directly.
TEST_P(DeltaNearFill, TruncatedBodyStopsAtTheEndOfTheData) {
  const BodyKind& kind = GetParam();
  std::mt19937 rng(13);
  const Bytes body = BodyWithPadding(2, 0, RandomRecords(rng, kind, 2, 60));
  ASSERT_GT(body.size(), 4u * kind.frameWidth);
  DecoderRig screen;
  screen.SetUp({kind.mode, kind.frameWidth, 200, kind.offsetX, 0}, kFill);
  for (std::size_t length = 1; length < body.size(); ++length) {
    const Bytes cut(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(length));
    ASSERT_FALSE(screen.DecodeExactBuffer(kind.decoder, cut)) << length;
  }
  EXPECT_EQ(screen.ChangedOutsideFrame(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryUnit, DeltaNearFill, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<BodyKind>& info) {
                           return std::string(info.param.name);
                         });

struct ClipCase {
  const char* name;
  Decoder decoder;
  FrameGeometry geometry;
  std::uint16_t fileBytes;    // per unit
  std::uint16_t storedBytes;  // per unit
  std::uint16_t skipBytes;    // per columnSkip step
  std::uint8_t columnSkip;
  std::int8_t runCount;
};

class DeltaClipping : public testing::TestWithParam<ClipCase> {};

// A run that reaches past the frame's right edge stores only the bytes inside the frame; the
// rest of its data is still consumed.
TEST_P(DeltaClipping, StoresBeyondTheWidthAreClipped) {
  const ClipCase& c = GetParam();
  DecoderRig screen;
  screen.SetUp(c.geometry, kFill);
  const int units = c.runCount > 0 ? c.runCount : -c.runCount;
  const int values = c.runCount > 0 ? units : 1;
  Bytes data;
  for (int b = 0; b < values * c.fileBytes; ++b) data.push_back(static_cast<std::uint8_t>(0x10 + b));
  ByteSink body;
  body.S16(2)
      .U16(1)
      .U8(c.columnSkip)
      .S8(c.runCount)
      .Append(data)
      .U16(1)
      .U8(0)
      .S8(1)
      .Append(Bytes(data.begin(), data.begin() + c.fileBytes));
  ASSERT_TRUE(screen.Decode(c.decoder, body.bytes, Bytes(8192, 0)));
  EXPECT_EQ(screen.ReaderPosition(), static_cast<std::int32_t>(body.bytes.size()));

  Picture expected =
      Picture::Filled(c.geometry.frameWidth, c.geometry.frameHeight, screen.BytesPerPixel(), kFill);
  const std::int32_t rowBytes = c.geometry.frameWidth * screen.BytesPerPixel();
  std::int32_t column = c.columnSkip * c.skipBytes;
  for (int u = 0; u < units; ++u) {
    const std::uint8_t* value = data.data() + (c.runCount > 0 ? u * c.fileBytes : 0);
    for (int b = 0; b < c.storedBytes; ++b, ++column) {
      if (column < rowBytes) expected.Row(0)[column] = b < c.fileBytes ? value[b] : 0;
    }
  }
  for (int b = 0; b < c.storedBytes && b < rowBytes; ++b) expected.Row(1)[b] = b < c.fileBytes ? data[b] : 0;
  EXPECT_EQ(DifferingBytes(screen.Frame(), expected), 0u);
  EXPECT_EQ(screen.ChangedOutsideFrame(), 0u);
}

// Geometries whose row 0 lies in one bank, and ones whose row 0 crosses a boundary 6 bytes in.
INSTANTIATE_TEST_SUITE_P(
    RightEdge, DeltaClipping,
    testing::Values(
        ClipCase{"Flc8Literal", DecodeDeltaFlc, {kMode640x480x8, 10, 3, 100, 10}, 2, 2, 1, 8, 3},
        ClipCase{"Flc8RepeatHalfWord", DecodeDeltaFlc, {kMode640x480x8, 10, 3, 100, 10}, 2, 2, 1, 7, -3},
        ClipCase{"Flc8LiteralCrossing", DecodeDeltaFlc, {kMode640x480x8, 10, 3, 250, 102}, 2, 2, 1, 3, 4},
        ClipCase{"Flc8RepeatCrossing", DecodeDeltaFlc, {kMode640x480x8, 10, 3, 250, 102}, 2, 2, 1, 5, -4},
        ClipCase{"Flc16Repeat", DecodeDeltaFlc, {kMode640x480x16, 5, 3, 20, 4}, 2, 2, 1, 7, -3},
        ClipCase{"Deep16Literal", DecodeDeepLc, {kMode640x480x16, 5, 3, 20, 4}, 2, 2, 2, 3, 3},
        ClipCase{"Deep16LiteralCrossing", DecodeDeepLc, {kMode640x480x16, 5, 3, 250, 51}, 2, 2, 2, 2, 4},
        ClipCase{"Deep16RepeatCrossing", DecodeDeepLc, {kMode640x480x16, 5, 3, 250, 51}, 2, 2, 2, 1, -6},
        ClipCase{"Deep24LiteralCrossing", DecodeDeepLc, {kMode640x480x24, 4, 3, 250, 34}, 3, 3, 3, 1, 4},
        ClipCase{"Deep32RepeatCrossing", DecodeDeepLc, {kMode640x480x32, 3, 3, 1530, 25}, 3, 4, 4, 1, -3}),
    [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST(DeltaClipping, ColumnsPastSixtyFourKibibytesAreClipped) {
  DecoderRig screen;
  screen.SetUp({kMode640x480x8, 640, 4, 0, 0}, kFill);
  ByteSink body;
  body.S16(1).U16(301);
  for (int i = 0; i < 300; ++i) body.U8(255).S8(0);
  body.U8(0).S8(-100).U8(1).U8(2);
  ASSERT_TRUE(screen.Decode(DecodeDeltaFlc, body.bytes));
  EXPECT_EQ(screen.ReaderPosition(), static_cast<std::int32_t>(body.bytes.size()));
  EXPECT_EQ(DifferingBytes(screen.Frame(), Picture::Filled(640, 4, 1, kFill)), 0u);
  EXPECT_EQ(screen.ChangedOutsideFrame(), 0u);
}

TEST(DeltaClipping, RowsBelowTheFrameAreConsumedButNotStored) {
  for (Decoder decoder : {DecodeDeltaFlc, DecodeDeepLc}) {
    DecoderRig screen;
    screen.SetUp({kMode640x480x16, 20, 3, 40, 40}, kFill);
    ByteSink body;
    body.S16(3).S16(-2).U16(1).U8(0).S8(1).U8(1).U8(2);  // row 2, the last of the frame
    body.U16(1).U8(0).S8(-3).U8(3).U8(4);                // row 3
    for (int i = 0; i < 40; ++i) body.S16(-1000);
    body.U16(2).U8(0).S8(1).U8(5).U8(6).U8(1).S8(-1).U8(7).U8(8);
    ASSERT_TRUE(screen.Decode(decoder, body.bytes, Bytes(2048, 0)));
    EXPECT_EQ(screen.ReaderPosition(), static_cast<std::int32_t>(body.bytes.size()));
    Picture expected = Picture::Filled(20, 3, 2, kFill);
    expected.Row(2)[0] = 1;
    expected.Row(2)[1] = 2;
    EXPECT_EQ(DifferingBytes(screen.Frame(), expected), 0u);
    EXPECT_EQ(screen.ChangedOutsideFrame(), 0u);
  }
}

}  // namespace
