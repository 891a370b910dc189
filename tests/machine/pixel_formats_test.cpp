// Every 5- and 6-bit value through the colour conversions shared by the window, the terminal and
// the export tool.
#include "machine/video/pixel_formats.h"

#include <gtest/gtest.h>

namespace {

using machine::Rgb;

// Every 6-bit DAC value and every 5-bit field value as 8 bits: the value's bits followed by its
// top bits again, so 0 stays 0 and the maximum becomes 255, evenly spaced in between.
constexpr std::uint8_t kSixBitTo8[64] = {
    0,   4,   8,   12,  16,  20,  24,  28,   // 0-7
    32,  36,  40,  44,  48,  52,  56,  60,   // 8-15
    65,  69,  73,  77,  81,  85,  89,  93,   // 16-23
    97,  101, 105, 109, 113, 117, 121, 125,  // 24-31
    130, 134, 138, 142, 146, 150, 154, 158,  // 32-39
    162, 166, 170, 174, 178, 182, 186, 190,  // 40-47
    195, 199, 203, 207, 211, 215, 219, 223,  // 48-55
    227, 231, 235, 239, 243, 247, 251, 255,  // 56-63
};
// Five bits abc de become abcdeabc: 4 is 00100, which gives 00100001 = 33, so the steps are 8 or 9
// wide.
constexpr std::uint8_t kFiveBitTo8[32] = {
    0,   8,   16,  24,  33,  41,  49,  57,   // 0-7
    66,  74,  82,  90,  99,  107, 115, 123,  // 8-15
    132, 140, 148, 156, 165, 173, 181, 189,  // 16-23
    198, 206, 214, 222, 231, 239, 247, 255,  // 24-31
};

TEST(PixelFormats, EverySixBitDacValueExpandsAsTheTableSays) {
  for (int v = 0; v < 64; ++v) EXPECT_EQ(machine::Expand6(static_cast<std::uint8_t>(v)), kSixBitTo8[v]) << v;
  // Bits above the sixth are not part of a DAC value.
  EXPECT_EQ(machine::Expand6(0x40 | 5), kSixBitTo8[5]);
}

TEST(PixelFormats, EveryFiveBitValueExpandsAsTheTableSays) {
  for (int v = 0; v < 32; ++v) EXPECT_EQ(machine::Expand5(static_cast<std::uint8_t>(v)), kFiveBitTo8[v]) << v;
  // Bit 5 lies above the field and must be ignored: 0x27 gives 57, just as 7 does.
  EXPECT_EQ(machine::Expand5(0x20 | 7), kFiveBitTo8[7]);
}

// Puts one field at a time into a 16-bit word, with the other fields 0, and splits the word into
// bytes, low byte first, so a wrong shift or byte order shows up as a wrong channel.
TEST(PixelFormats, Rgb555AndRgb565WordsAreLittleEndianWithTheirFieldsInPlace) {
  for (int v = 0; v < 32; ++v) {
    const std::uint8_t e5 = kFiveBitTo8[v];
    // Red sits in bits 10 to 14 here; at v = 31 the word is 0x7C00, stored as 00 7C.
    const std::uint16_t red555 = static_cast<std::uint16_t>(v << 10), blue = static_cast<std::uint16_t>(v);
    const std::uint8_t a[2] = {static_cast<std::uint8_t>(red555), static_cast<std::uint8_t>(red555 >> 8)};
    const Rgb r555 = machine::FromRgb555(a);
    EXPECT_EQ(r555.r, e5);
    EXPECT_EQ(r555.g, 0);
    EXPECT_EQ(r555.b, 0);
    // Blue fills the low five bits in both formats, so its high byte is 0 for every v.
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(blue), 0};
    EXPECT_EQ(machine::FromRgb565(b).b, e5);
    EXPECT_EQ(machine::FromRgb555(b).b, e5);
    // The sixth green bit of 565 pushes red up one place, to bits 11 to 15.
    const std::uint16_t red565 = static_cast<std::uint16_t>(v << 11);
    const std::uint8_t c[2] = {static_cast<std::uint8_t>(red565), static_cast<std::uint8_t>(red565 >> 8)};
    EXPECT_EQ(machine::FromRgb565(c).r, e5);
  }
  for (int v = 0; v < 64; ++v) {
    const std::uint16_t green = static_cast<std::uint16_t>(v << 5);
    const std::uint8_t g[2] = {static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(green >> 8)};
    EXPECT_EQ(machine::FromRgb565(g).g, kSixBitTo8[v]) << v;
    // Green has only five bits in 555, so bit 5 of v falls into red's lowest bit. For v = 33 the
    // word is 0x0420: 565 reads green 33 as 134, 555 reads green 1 as 8.
    EXPECT_EQ(machine::FromRgb555(g).g, kFiveBitTo8[v & 31]) << v;
  }
}

TEST(PixelFormats, DeepPixelsAreBlueGreenRedInMemory) {
  const std::uint8_t bgr0[4] = {0x10, 0x20, 0x30, 0x00};
  // With every DAC entry black, a deep pixel wrongly looked up in the palette would come out as 0.
  const std::uint8_t unusedDac[768] = {};
  for (std::uint16_t bits : {24, 32}) {
    const Rgb c = machine::PixelToRgb(bits, bgr0, unusedDac);
    EXPECT_EQ(c.r, 0x30);
    EXPECT_EQ(c.g, 0x20);
    EXPECT_EQ(c.b, 0x10);
  }
}

TEST(PixelFormats, PalettePixelsGoThroughTheDac) {
  std::uint8_t dac[768] = {};
  // Each DAC entry takes three bytes in the order red, green, blue, so entry 7 starts at byte 21.
  // Three different values reveal swapped channels.
  dac[3 * 7 + 0] = 63;
  dac[3 * 7 + 1] = 32;
  dac[3 * 7 + 2] = 1;
  const std::uint8_t index = 7;
  const Rgb c = machine::PixelToRgb(8, &index, dac);
  EXPECT_EQ(c.r, 255);
  EXPECT_EQ(c.g, 130);
  EXPECT_EQ(c.b, 4);
}

}  // namespace
