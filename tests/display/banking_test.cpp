// The banked window: screen addresses, when the window moves, and pixels split across banks.
#include "viewer/display/banking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "display_support.h"
#include "viewer/display/vesa_search.h"

namespace {

using display_test::CardWith;
using display_test::Mode;
using display_test::RunOn;
using display_test::WindowMoves;

using Moves = std::vector<std::uint16_t>;

// A card with one mode, set through the mode search before each body runs; the log starts
// empty after the mode set.
struct Screen {
  // The default of 8 MiB makes 128 banks of 64 KiB. Tests that write near or past the end of
  // memory pass a smaller size.
  explicit Screen(const machine::CardMode& m, std::uint32_t memoryBytes = 8u << 20)
      : machine(Config(m, memoryBytes)), mode(m) {}

  int Run(const std::function<void(ViewerContext&)>& body) {
    return RunOn(machine, ctx, [&](ViewerContext& c) {
      // A failed assertion leaves only this lambda: the body is skipped and the failure recorded,
      // but RunOn still halts the program with code 0. The exit code alone therefore does not
      // prove that the body ran.
      ASSERT_TRUE(FindVesaMode(c, mode.bitsPerPixel, mode.width, mode.height));
      machine.Card().ClearLog();
      body(c);
    });
  }
  // Reads card memory by linear address, wherever the window stands, so a test can check both
  // sides of a bank boundary without selecting a bank. The address must lie below the card's
  // memory size.
  std::uint8_t Byte(std::uint32_t address) { return machine.Card().Memory()[address]; }

  static machine::CardConfig Config(const machine::CardMode& m, std::uint32_t memoryBytes) {
    machine::CardConfig config = CardWith({m});
    config.memoryBytes = memoryBytes;
    return config;
  }

  // Must stay declared before ctx, which is built from it; members are initialized in order of
  // declaration.
  machine::HeadlessMachine machine;
  ViewerContext ctx{machine};
  machine::CardMode mode;
};

const machine::CardMode k640x480x8 = Mode(0x101, 640, 480, 8);
const machine::CardMode k640x480x24 = Mode(0x112, 640, 480, 24);
const machine::CardMode k1024x768x8 = Mode(0x105, 1024, 768, 8);

struct FirstSelectCase {
  std::uint16_t bank;
  Moves moves;
};

class FirstSelectBank : public testing::TestWithParam<FirstSelectCase> {};

// The mode search leaves LastBank at 255, a value that stands for no bank selected yet. A first
// request for bank 0 therefore differs from it and moves the window, while a request for 255 looks
// already satisfied and makes no call. With 64 KiB granularity one bank is one granule, so the
// logged position equals the bank number, 7 for bank 7.
TEST_P(FirstSelectBank, AfterAModeSetMovesTheWindowForEveryBankBelow255) {
  Screen screen(k640x480x8);
  ASSERT_EQ(screen.Run([](ViewerContext& c) { SelectBank(c, GetParam().bank); }), 0);
  EXPECT_EQ(WindowMoves(screen.machine), GetParam().moves);
  EXPECT_EQ(screen.ctx.display.CurrentBank, GetParam().bank);
}

INSTANTIATE_TEST_SUITE_P(Banks, FirstSelectBank,
                         testing::Values(FirstSelectCase{0, {0}}, FirstSelectCase{1, {1}},
                                         FirstSelectCase{7, {7}}, FirstSelectCase{254, {254}},
                                         FirstSelectCase{255, {}}),
                         [](const auto& info) { return "Bank" + std::to_string(info.param.bank); });

// The column is given in bytes, so pixel 85 of a 3-byte mode is column 255. Row 34 starts at 34 *
// 1920 = 65280, which puts the first byte at 65535, the last of bank 0, and the other two at
// offsets 0 and 1 of bank 1. The bytes on either side must stay 0, and both bank fields must end
// at 1, where the write finished.
TEST(BankedWindow, PixelStraddlingBankIsSplit) {
  Screen screen(k640x480x24);
  const std::uint8_t pixel[3] = {0x11, 0x22, 0x33};
  ASSERT_EQ(screen.Run([&](ViewerContext& c) {
    ASSERT_EQ(c.display.BytesPerLine, 1920);
    ASSERT_EQ(ScreenAddressOf(c.display, 85 * 3, 34), 65535u);
    PutPixel(c, 85 * 3, 34, pixel);
  }),
            0);
  EXPECT_EQ(screen.Byte(65534), 0);
  EXPECT_EQ(screen.Byte(65535), 0x11);
  EXPECT_EQ(screen.Byte(65536), 0x22);
  EXPECT_EQ(screen.Byte(65537), 0x33);
  EXPECT_EQ(screen.Byte(65538), 0);
  EXPECT_EQ(WindowMoves(screen.machine), (Moves{0, 1}));
  EXPECT_EQ(screen.ctx.display.CurrentBank, 1);
  EXPECT_EQ(screen.ctx.display.LastBank, 1);
}

TEST(BankedWindow, WordStartingAtTheLastWindowByteIsSplit) {
  Screen screen(k640x480x8);
  const std::uint8_t word[2] = {0xAB, 0xCD};
  // 102 * 640 + 255 = 65535, so the second byte needs bank 1.
  screen.Run([&](ViewerContext& c) { PutWord(c, 255, 102, word); });
  EXPECT_EQ(screen.Byte(65535), 0xAB);
  EXPECT_EQ(screen.Byte(65536), 0xCD);
  EXPECT_EQ(WindowMoves(screen.machine), (Moves{0, 1}));
}

// A pixel takes three bytes in this mode, so a PutWord that followed the pixel size would also
// reach byte 8. Column 6 is again a byte offset.
TEST(BankedWindow, PutWordWritesTwoBytesWhateverThePixelSize) {
  Screen screen(k640x480x24);
  const std::uint8_t word[2] = {0x01, 0x02};
  screen.Run([&](ViewerContext& c) { PutWord(c, 6, 0, word); });
  EXPECT_EQ(screen.Byte(5), 0);
  EXPECT_EQ(screen.Byte(6), 0x01);
  EXPECT_EQ(screen.Byte(7), 0x02);
  EXPECT_EQ(screen.Byte(8), 0);
}

struct RowCase {
  const char* name;
  std::uint16_t bytesPerLine;
  std::uint32_t row;
  bool fits;
};

class RowFits : public testing::TestWithParam<RowCase> {};

// The test is stricter than the row itself needs. Row 63 at 1024 bytes per line covers 64512 to
// 65535, all in bank 0, but the byte after it is 65536, so the answer is false. Row 33 at 1920
// ends before 65280 and fits; row 34 runs from 65280 up to 67200 and does not.
TEST_P(RowFits, WhenTheRowAndTheByteAfterItShareABank) {
  DisplayState d;
  d.BytesPerLine = GetParam().bytesPerLine;
  EXPECT_EQ(RowFitsInBank(d, ScreenAddressOf(d, 0, GetParam().row)), GetParam().fits);
}

INSTANTIATE_TEST_SUITE_P(Rows, RowFits,
                         testing::Values(RowCase{"Svga1024Row62", 1024, 62, true},
                                         RowCase{"Svga1024Row63EndsAtTheBankEnd", 1024, 63, false},
                                         RowCase{"Svga1024Row64", 1024, 64, true},
                                         RowCase{"Truecolor640Row33", 1920, 33, true},
                                         RowCase{"Truecolor640Row34Crosses", 1920, 34, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BankedWindow, RowEndingAtTheBankEndWrittenPixelByPixelStaysInItsBank) {
  Screen screen(k1024x768x8);
  screen.Run([](ViewerContext& c) {
    for (std::uint16_t x = 0; x < 1024; ++x) {
      // Setting the low bit keeps each value nonzero, so a written byte differs from cleared
      // memory: column 0 stores 1 and column 1023 stores 0xFF.
      const std::uint8_t value = static_cast<std::uint8_t>(x | 1);
      PutPixel(c, x, 63, &value);
    }
  });
  EXPECT_EQ(screen.Byte(64511), 0);
  EXPECT_EQ(screen.Byte(64512), 1);
  EXPECT_EQ(screen.Byte(65535), 0xFF);
  EXPECT_EQ(screen.Byte(65536), 0);
  // RowFitsInBank refuses this same row, yet writing it pixel by pixel must not step into bank 1
  // after the last byte.
  EXPECT_EQ(WindowMoves(screen.machine), (Moves{0}));
}

TEST(BankedWindow, UnchangedBankMakesNoWindowCall) {
  Screen screen(k640x480x8);
  screen.Run([](ViewerContext& c) {
    SelectBank(c, 0);
    SelectBank(c, 0);
    const std::uint8_t value = 7;
    // The lowest pixel is at 99 * 640 + 10 = 63370, still in bank 0, so the whole loop needs no
    // move beyond the first.
    for (std::uint32_t y = 0; y < 100; ++y) PutPixel(c, 10, y, &value);
    SelectBank(c, 0);
  });
  EXPECT_EQ(WindowMoves(screen.machine), (Moves{0}));
  EXPECT_EQ(screen.Byte(640 * 99 + 10), 7);
}

// Splitting the word has to update the remembered bank to 1. If it still said 0, the following
// SelectBank would be taken as unchanged and the pixel meant for address 0 would land at 65536.
TEST(BankedWindow, SelectingBankZeroAfterSteppingIntoBankOneMovesTheWindowBack) {
  Screen screen(k640x480x8);
  const std::uint8_t word[2] = {1, 2};
  const std::uint8_t value = 9;
  screen.Run([&](ViewerContext& c) {
    PutWord(c, 255, 102, word);  // ends in bank 1
    SelectBank(c, 0);
    PutPixel(c, 0, 0, &value);
  });
  EXPECT_EQ(WindowMoves(screen.machine), (Moves{0, 1, 0}));
  EXPECT_EQ(screen.machine.Card().WindowStart(), 0u);
  EXPECT_EQ(screen.Byte(0), 9);
}

// 64 / 4 gives 16 granules per bank, so bank 3 stands at position 3 * 16 = 48. Row 307 starts at
// 196480, and column 133 makes 196613, which is offset 5 of bank 3. The pixel finds its bank
// already selected and adds no second move.
TEST(BankedWindow, FourKiBGranularityShowsBank3AtPosition48) {
  Screen screen(Mode(0x101, 640, 480, 8, 4));
  const std::uint8_t value = 0x5A;
  screen.Run([&](ViewerContext& c) {
    SelectBank(c, 3);
    EXPECT_EQ(c.display.WindowPosition, 48);
    PutPixel(c, 133, 307, &value);  // address 3 * 65536 + 5
  });
  EXPECT_EQ(WindowMoves(screen.machine), (Moves{48}));
  EXPECT_EQ(screen.machine.Card().WindowStart(), 3u * 65536);
  EXPECT_EQ(screen.Byte(3 * 65536 + 5), 0x5A);
}

// 64 / 128 is 0 in integers, so each bank number is multiplied by 0 granules. The pixel for
// address 196613 belongs to bank 3, offset 5, but the window stays at the start of memory and the
// byte shows up at address 5.
TEST(BankedWindow, GranularityAbove64ShowsEveryBankAtPositionZero) {
  Screen screen(Mode(0x101, 640, 480, 8, 128));
  const std::uint8_t value = 0x77;
  screen.Run([&](ViewerContext& c) { PutPixel(c, 133, 307, &value); });
  EXPECT_EQ(WindowMoves(screen.machine), (Moves{0}));
  EXPECT_EQ(screen.Byte(5), 0x77);
  EXPECT_EQ(screen.Byte(3 * 65536 + 5), 0);
}

struct AddressCase {
  const char* name;
  std::uint16_t bytesPerLine, offsetX, offsetY, x;
  std::uint32_t y;
  std::uint32_t address;
};

class ScreenAddress : public testing::TestWithParam<AddressCase> {};

// Column and OffsetX are added in 16 bits: 65535 + 2 wraps to 1, without a carry into the row. The
// row part needs 32 bits: 4096 * (2000 + 100) is 8,601,600. OffsetX counts bytes and OffsetY
// counts lines.
TEST_P(ScreenAddress, IsRowTimesPitchPlusColumnAndOffset) {
  const AddressCase& c = GetParam();
  DisplayState d;
  d.BytesPerLine = c.bytesPerLine;
  d.OffsetX = c.offsetX;
  d.OffsetY = c.offsetY;
  EXPECT_EQ(ScreenAddressOf(d, c.x, c.y), c.address);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ScreenAddress,
    testing::Values(AddressCase{"TopLeftOfCentredFrame", 1920, 480, 140, 0, 0, 1920 * 140 + 480},
                    AddressCase{"LastByteOfBankZero", 640, 0, 0, 255, 102, 65535},
                    AddressCase{"ColumnPlusOffsetWrapsIn16Bits", 1024, 2, 0, 65535, 0, 1},
                    AddressCase{"RowProductIn32Bits", 4096, 0, 100, 0, 2000, 4096u * 2100}),
    [](const auto& info) { return std::string(info.param.name); });

// The first write puts one byte at offset 65535 of bank 254 and two in bank 255, none of which
// reach memory. The second starts in bank 0xFFFF, whose 16-bit successor is 0, so 0xE1 is lost
// while 0xE2 and 0xE3 land at addresses 0 and 1. Counting zeros over the rest of the 1 MiB shows
// that no other byte changed.
TEST(BankedWindow, WritesPastVideoMemoryNeverLeaveTheWindow) {
  Screen screen(k640x480x24, 1u << 20);
  const std::uint8_t pixel[3] = {0xE1, 0xE2, 0xE3};
  screen.Run([&](ViewerContext& c) {
    PutBytesAt(c, 0x00FE'FFFF, pixel, 3);  // banks 254 and 255: beyond the 16 banks of memory
    PutBytesAt(c, 0xFFFF'FFFF, pixel, 3);  // the last bank steps round to bank 0
  });
  EXPECT_EQ(WindowMoves(screen.machine), (Moves{254, 255, 0xFFFF, 0}));
  const std::uint8_t* memory = screen.machine.Card().Memory();
  EXPECT_EQ(memory[0], 0xE2);
  EXPECT_EQ(memory[1], 0xE3);
  EXPECT_EQ(std::count(memory + 2, memory + screen.machine.Card().MemorySize(), 0), (1 << 20) - 2);
}

}  // namespace
