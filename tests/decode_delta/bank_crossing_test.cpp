// Delta packets on a row that crosses a bank boundary, at every place around the boundary: a
// literal or a repeat of 1 to 3 units that ends before it, ends on it, straddles it, starts on
// it or lies past it, against the bytes such a packet stores and the banks it needs.
#include <gtest/gtest.h>

#include <string>

#include "tests/decode_delta/delta_test_support.h"
#include "viewer/decode/chunk_decoders.h"

namespace {

constexpr std::uint8_t kFill = 0xEE;

struct CrossingCase {
  const char* name;
  Decoder decoder;
  FrameGeometry geometry;
  std::int32_t row;       // the animation row that crosses
  std::int32_t boundary;  // its first byte in the next bank
  std::int32_t fileBytes;
  std::int32_t storedBytes;
  std::int32_t skipBytes;  // bytes a columnSkip of 1 passes over
};

class DeltaBankCrossing : public testing::TestWithParam<CrossingCase> {};

TEST_P(DeltaBankCrossing, PacketsAroundTheBoundaryStoreTheirUnitsAndSelectTheNextBankOnlyWhenReached) {
  const CrossingCase& c = GetParam();
  const std::int32_t firstUnit = c.boundary / c.storedBytes - 3;
  for (std::int32_t unit = firstUnit; unit <= firstUnit + 5; ++unit) {
    for (std::int32_t units = 1; units <= 3; ++units) {
      for (const bool repeat : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << "unit " << unit << ", " << units << (repeat ? " repeated" : " literal"));
        DecoderRig screen;
        screen.SetUp(c.geometry, kFill);
        ByteSink body;
        // Skips up to the packet's first unit, then the packet.
        std::int32_t skipped = 0;
        const std::int32_t wanted = unit * c.storedBytes / c.skipBytes;
        body.S16(1).S16(static_cast<std::int16_t>(-c.row)).U16(static_cast<std::uint16_t>(1 + wanted / 255));
        for (; wanted - skipped > 255; skipped += 255) body.U8(255).S8(0);
        body.U8(static_cast<std::uint8_t>(wanted - skipped));
        body.S8(static_cast<std::int8_t>(repeat ? -units : units));
        Bytes expected;
        for (std::int32_t i = 0; i < (repeat ? 1 : units); ++i)
          for (std::int32_t b = 0; b < c.fileBytes; ++b)
            body.U8(static_cast<std::uint8_t>(0x10 * (i + 1) + b));
        for (std::int32_t i = 0; i < units; ++i)
          for (std::int32_t b = 0; b < c.storedBytes; ++b)
            expected.push_back(b < c.fileBytes ? static_cast<std::uint8_t>(0x10 * ((repeat ? 0 : i) + 1) + b)
                                               : 0);
        ASSERT_TRUE(screen.Decode(c.decoder, body.bytes));
        const std::int32_t start = unit * c.storedBytes;
        EXPECT_EQ(screen.BytesAt(start, c.row, expected.size()), expected);
        EXPECT_EQ(screen.BytesAt(start - 1, c.row, 1), Bytes{kFill});
        EXPECT_EQ(screen.BytesAt(start + static_cast<std::int32_t>(expected.size()), c.row, 1), Bytes{kFill});
        const std::uint16_t bank = static_cast<std::uint16_t>(screen.AddressOf(0, c.row) >> 16);
        std::vector<std::uint16_t> banks{bank};
        if (start + static_cast<std::int32_t>(expected.size()) > c.boundary) banks.push_back(bank + 1);
        EXPECT_EQ(screen.BankMoves(), banks);
      }
    }
  }
}

// Row 102 of a 640-byte line starts at 65,280; row 34 of a 1,920-byte line at 65,280; row 25
// of a 2,560-byte line 2 bytes in at 64,002, so that its pixel 383 straddles.
INSTANTIATE_TEST_SUITE_P(
    EveryUnit, DeltaBankCrossing,
    testing::Values(
        CrossingCase{"FlcWords8", DecodeDeltaFlc, {kMode640x480x8, 640, 480, 0, 0}, 102, 256, 2, 2, 1},
        CrossingCase{"FlcWords16", DecodeDeltaFlc, {kMode640x480x16, 640, 480, 0, 0}, 51, 256, 2, 2, 1},
        CrossingCase{"DeepPixels16", DecodeDeepLc, {kMode640x480x16, 640, 480, 0, 0}, 51, 256, 2, 2, 2},
        CrossingCase{"DeepPixels24", DecodeDeepLc, {kMode640x480x24, 640, 480, 0, 0}, 34, 256, 3, 3, 3},
        CrossingCase{"DeepPixels24On32", DecodeDeepLc, {kMode640x480x32, 600, 40, 2, 0}, 25, 1534, 3, 4, 4}),
    [](const testing::TestParamInfo<CrossingCase>& info) { return std::string(info.param.name); });

}  // namespace
