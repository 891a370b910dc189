// DEEP_BRUN: pixel values of the screen's size (3 bytes widened to 4 on 32-bit screens), the
// column advancing by a whole pixel, pixels straddling a bank boundary, and untouched rows.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/decode_svga/svga_support.h"

namespace svga_test {
namespace {

struct PixelCase {
  const char* name;
  std::uint16_t bitsPerPixel;
  Bytes value;  // one pixel value as the chunk holds it
  Bytes added;  // what the screen shows after the value's bytes
};

Bytes Plus1(Bytes b) {
  for (std::uint8_t& v : b) ++v;
  return b;
}

class DeepRunPixels : public testing::TestWithParam<PixelCase> {};

TEST_P(DeepRunPixels, RunsAndLiteralsStoreWholePixels) {
  const PixelCase& c = GetParam();
  // One row: a run of 2 of the value, then a literal of the value and the value plus 1.
  ByteSink row;
  row.U8(2).U8(2).Append(c.value).S8(-2).Append(c.value).Append(Plus1(c.value));
  DecoderRig player;
  player.SetUp({c.bitsPerPixel, 640, 480},
               OneFrame(4, 1, 24, {flicwriter::Raw(25, row.bytes), Marker(3, 2, 1)}), 0xEE);
  ASSERT_EQ(player.Play(), 0);
  Bytes expected;
  for (const Bytes& v : {c.value, c.value, c.value, Plus1(c.value)}) {
    expected.insert(expected.end(), v.begin(), v.end());
    expected.insert(expected.end(), c.added.begin(), c.added.end());
  }
  EXPECT_EQ(player.BytesAt(0, 0, expected.size()), expected);
  EXPECT_EQ(player.ChangedOutsideFrame(), 0u);
  EXPECT_TRUE(DacEntry0Is(player, 3, 2, 1));
}

INSTANTIATE_TEST_SUITE_P(
    DeepRun, DeepRunPixels,
    testing::Values(PixelCase{"OneBytePixels", 8, {0x10}, {}},
                    PixelCase{"TwoBytePixels", 16, {0x10, 0x20}, {}},
                    PixelCase{"ThreeBytePixels", 24, {0x10, 0x20, 0x30}, {}},
                    PixelCase{"ThreeByteValuesOnFourBytePixels", 32, {0x10, 0x20, 0x30}, {0x00}}),
    [](const testing::TestParamInfo<PixelCase>& info) { return info.param.name; });

TEST(DeepRun, PixelStraddlingBankIsSplit) {
  // 1920 bytes per line: row 34 starts at 65,280 and its pixel 85 at 65,535.
  DecoderRig player;
  const Picture picture = Pattern(640, 35, 3);
  player.SetUp({24, 640, 480}, OneFrame(640, 35, 24, {flicwriter::DeepBrun(picture)}));
  ASSERT_EQ(player.Play(), 0);
  const std::uint8_t* pixel85 = picture.Row(34) + 85 * 3;
  EXPECT_EQ(player.Memory()[65535], pixel85[0]);
  EXPECT_EQ(player.Memory()[65536], pixel85[1]);
  EXPECT_EQ(player.Memory()[65537], pixel85[2]);
  EXPECT_EQ(player.Frame().pixels, picture.pixels);
  EXPECT_EQ(player.BankMoves(), (std::vector<std::uint16_t>{0, 1}));
}

TEST(DeepRun, RowsWithoutPacketsStayAsTheyWereOnBothRoutes) {
  // 1280 bytes per line: row 51 crosses from bank 0 into bank 1.
  DecoderRig player;
  player.SetUp({16, 640, 480}, OneFrame(640, 52, 16, {flicwriter::Raw(25, Bytes(52, 0))}), 0xEE);
  std::memset(player.ctx.LineBuffer, 0x5A, kLineBufferSize);
  ASSERT_EQ(player.Play(), 0);
  EXPECT_EQ(player.Frame().pixels, Bytes(640 * 2 * 52, 0xEE));
}

TEST(DeepRun, ShortStagedRowWritesOnlyItsPixels) {
  DecoderRig player;
  ByteSink body;
  body.Append(flicwriter::DeepBrun(Pattern(640, 51, 2)).body).U8(1).U8(3).U8(0x12).U8(0x34);
  player.SetUp({16, 640, 480}, OneFrame(640, 52, 16, {flicwriter::Raw(25, body.bytes)}), 0xEE);
  std::memset(player.ctx.LineBuffer, 0x5A, kLineBufferSize);
  ASSERT_EQ(player.Play(), 0);
  Bytes expected(1280, 0xEE);
  for (int i = 0; i < 3; ++i) {
    expected[2 * i] = 0x12;
    expected[2 * i + 1] = 0x34;
  }
  EXPECT_EQ(player.BytesAt(0, 51, 1280), expected);
}

TEST(DeepRun, PixelsPastTheFrameRowAreClipped) {
  // A 10-pixel frame at 32 bits: a run of 127 pixels and a literal of 128 three-byte values.
  DecoderRig player;
  ByteSink body;
  body.U8(1).U8(0x7F).U8(1).U8(2).U8(3);
  body.U8(1).U8(0x80);
  for (int i = 0; i < 128; ++i) body.U8(9).U8(8).U8(static_cast<std::uint8_t>(i));
  player.SetUp({32, 640, 480, 40, 3}, OneFrame(10, 2, 24, {flicwriter::Raw(25, body.bytes), Marker(5, 5, 5)}),
               0xEE);
  ASSERT_EQ(player.Play(), 0);
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(player.BytesAt(4 * x, 0, 4), (Bytes{1, 2, 3, 0}));
    EXPECT_EQ(player.BytesAt(4 * x, 1, 4), (Bytes{9, 8, static_cast<std::uint8_t>(x), 0}));
  }
  EXPECT_EQ(player.ChangedOutsideFrame(), 0u);
  EXPECT_TRUE(DacEntry0Is(player, 5, 5, 5));
}

// A run-length chunk and the screen it plays on.
struct RunChunkFormat {
  std::uint16_t screenBits;
  std::uint16_t flicBits;
  std::uint16_t chunkType;  // 15 (BYTE_RUN) or 25 (DEEP_BRUN)
};

// A pixel value of `bytes` bytes told apart by v: v, v + 40, v + 80.
Bytes ValueOf(std::uint32_t v, std::uint32_t bytes) {
  Bytes b;
  for (std::uint32_t k = 0; k < bytes; ++k) b.push_back(static_cast<std::uint8_t>(v + 40 * k));
  return b;
}

// Rows wide enough that their first packets cannot reach the row's end, then packets that cross
// it: a run of 127, a literal of 128 and a run of 127 pixels, on rows of several widths.
TEST(DeepRun, PacketsPastAWideRowAreClippedWhereverTheyCrossItsEnd) {
  for (const RunChunkFormat format :
       {RunChunkFormat{8, 8, 15}, RunChunkFormat{16, 16, 25}, RunChunkFormat{24, 24, 25}}) {
    const std::uint32_t pixelBytes = format.flicBits / 8;
    auto value = [&](std::uint32_t v) { return ValueOf(v, pixelBytes); };
    ByteSink body;
    body.U8(3).S8(127).Append(value(1)).S8(-128);
    for (std::uint32_t i = 0; i < 128; ++i) body.Append(value(i + 2));
    body.S8(127).Append(value(200));
    Bytes row;
    for (std::uint32_t i = 0; i < 382; ++i) {
      const Bytes v = value(i < 127 ? 1 : i < 255 ? i - 125 : 200);
      row.insert(row.end(), v.begin(), v.end());
    }
    for (const std::uint16_t width : {129, 200, 255, 256, 257, 300, 381}) {
      SCOPED_TRACE(testing::Message() << format.flicBits << " bits, width " << width);
      DecoderRig player;
      player.SetUp({format.screenBits, 640, 480},
                   OneFrame(width, 1, format.flicBits,
                            {flicwriter::Raw(format.chunkType, body.bytes), Marker(5, 5, 5)}),
                   0xEE);
      ASSERT_EQ(player.Play(), 0);
      EXPECT_EQ(player.BytesAt(0, 0, width * pixelBytes),
                Bytes(row.begin(), row.begin() + width * pixelBytes));
      EXPECT_EQ(player.ChangedOutsideFrame(), 0u);
      EXPECT_TRUE(DacEntry0Is(player, 5, 5, 5));
    }
  }
}

// Rows whose packets end short of the row's end after packets of at most 32 bytes: the bytes
// after the last packet keep what the screen held, whichever packet came first. Rows follow, so
// that the tested row's packets lie well below the end of the loaded bytes; each case fills the
// screen with its own value, so that no byte left from an earlier case can pass for it.
TEST(DeepRun, ShortPacketsEndingARowEarlyLeaveTheBytesAfterThem) {
  struct Packet {
    std::int8_t count;   // a run of count pixels, or a literal of -count
    std::uint8_t first;  // the first pixel's value; a literal's values count up from it
  };
  int fills = 0;
  for (const RunChunkFormat format : {RunChunkFormat{8, 8, 15}, RunChunkFormat{16, 16, 25},
                                      RunChunkFormat{24, 24, 25}, RunChunkFormat{32, 24, 25}}) {
    const std::uint32_t valueBytes = format.flicBits / 8;
    const std::uint32_t pixelBytes = format.screenBits / 8;
    // Runs of 3 pixels up to just past byte 224, then one of 1 pixel: its store reaches a few
    // bytes past byte 256.
    std::vector<Packet> pastByte256;
    for (std::uint32_t n = 224 / (3 * pixelBytes) + 1; n > 0; --n) {
      pastByte256.push_back({3, static_cast<std::uint8_t>(pastByte256.size() + 1)});
    }
    pastByte256.push_back({1, 200});
    const std::vector<std::vector<Packet>> rows = {
        {{40, 1}, {-3, 2}, {5, 5}},  // a long run first, then a literal and a run of a few pixels
        {{-2, 6}, {3, 8}},           // a short literal first
        {{1, 9}},                    // one pixel
        {{2, 1}, {-3, 2}, {40, 5}, {-2, 7}, {1, 9}},  // short packets on both sides of a long run
        pastByte256,
    };
    auto value = [&](std::uint32_t v) { return ValueOf(v, valueBytes); };
    for (const std::vector<Packet>& packets : rows) {
      const auto fill = static_cast<std::uint8_t>(0xA0 + fills++);
      SCOPED_TRACE(testing::Message()
                   << format.screenBits << "-bit screen, " << packets.size() << " packets");
      ByteSink body;
      body.U8(static_cast<std::uint8_t>(packets.size()));
      Bytes expected;
      for (const Packet packet : packets) {
        body.S8(packet.count);
        const int pixels = packet.count < 0 ? -packet.count : packet.count;
        for (int i = 0; i < pixels; ++i) {
          const Bytes v = value(packet.first + (packet.count < 0 ? i : 0));
          if (packet.count < 0 || i == 0) body.Append(v);
          expected.insert(expected.end(), v.begin(), v.end());
          expected.resize(expected.size() + pixelBytes - valueBytes, 0);
        }
      }
      const Picture rest = Pattern(640, 3, static_cast<std::uint16_t>(valueBytes));
      body.Append(format.chunkType == 15 ? flicwriter::ByteRun(rest).body : flicwriter::DeepBrun(rest).body);
      expected.resize(640 * pixelBytes, fill);
      DecoderRig player;
      player.SetUp({format.screenBits, 640, 480},
                   OneFrame(640, 4, format.flicBits, {flicwriter::Raw(format.chunkType, body.bytes)}), fill);
      ASSERT_EQ(player.Play(), 0);
      EXPECT_EQ(player.BytesAt(0, 0, expected.size()), expected);
    }
  }
}

// Runs and literals of every length, one length a row (literals 1 to 128 pixels, runs 1 to 127,
// the longest a run has), then a run of one pixel that ends the row early: each packet stores its pixels, in
// one block or in several, and the bytes after the row's last packet keep what the screen held.
TEST(DeepRun, PacketsOfEveryLengthStoreTheirPixelsAndNoMore) {
  constexpr int kLengths = 128;
  for (const RunChunkFormat format : {RunChunkFormat{8, 8, 15}, RunChunkFormat{16, 16, 25},
                                      RunChunkFormat{24, 24, 25}, RunChunkFormat{32, 24, 25}}) {
    SCOPED_TRACE(testing::Message() << format.screenBits << "-bit screen");
    const std::uint32_t valueBytes = format.flicBits / 8;
    const std::uint32_t pixelBytes = format.screenBits / 8;
    auto pixel = [&](std::uint32_t v, Bytes& into) {
      const Bytes b = ValueOf(v, valueBytes);
      into.insert(into.end(), b.begin(), b.end());
      into.resize(into.size() + pixelBytes - valueBytes, 0);
    };
    ByteSink body;
    std::vector<Bytes> expected(kLengths);
    std::vector<std::size_t> covered(kLengths);  // the bytes of each row's packets
    for (int length = 1; length <= kLengths; ++length) {
      Bytes& row = expected[length - 1];
      const int run = length < 128 ? length : 127;
      body.U8(3).S8(static_cast<std::int8_t>(run)).Append(ValueOf(1, valueBytes));
      for (int i = 0; i < run; ++i) pixel(1, row);
      body.S8(static_cast<std::int8_t>(-length));
      for (int i = 0; i < length; ++i) {
        body.Append(ValueOf(static_cast<std::uint32_t>(2 + i), valueBytes));
        pixel(static_cast<std::uint32_t>(2 + i), row);
      }
      body.S8(1).Append(ValueOf(200, valueBytes));
      pixel(200, row);
      covered[length - 1] = row.size();
      row.resize(640 * pixelBytes, 0xEE);
    }
    const Picture rest = Pattern(640, 3, static_cast<std::uint16_t>(valueBytes));
    body.Append(format.chunkType == 15 ? flicwriter::ByteRun(rest).body : flicwriter::DeepBrun(rest).body);
    DecoderRig player;
    player.SetUp(
        {format.screenBits, 640, 480},
        OneFrame(640, kLengths + 3, format.flicBits, {flicwriter::Raw(format.chunkType, body.bytes)}), 0xEE);
    ASSERT_EQ(player.Play(), 0);
    const std::uint32_t rowBytes = 640 * pixelBytes;
    for (std::uint32_t y = 0; y < kLengths; ++y) {
      // BYTE_RUN sends the whole of a row staged across a bank boundary, the bytes its packets
      // did not reach from LineBuffer (ByteRunSvga.ShortStagedRowShowsWhatAnEarlierStagedRowLeft).
      const bool staged = (y * rowBytes) >> 16 != (y * rowBytes + rowBytes) >> 16;
      const std::size_t checked = format.chunkType == 15 && staged ? covered[y] : rowBytes;
      const Bytes want(expected[y].begin(), expected[y].begin() + static_cast<std::ptrdiff_t>(checked));
      ASSERT_EQ(player.BytesAt(0, y, checked), want) << "row " << y;
    }
  }
}

}  // namespace
}  // namespace svga_test
