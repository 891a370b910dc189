// Every 5- and 6-bit value through the colour conversions shared by the window, the terminal and
// the export tool.
#include "machine/video/pixel_formats.h"

#include <gtest/gtest.h>

namespace {

using machine::Rgb;

// Scaling to 8 bits with the top bits repeated below: 0 stays 0 and the maximum becomes 255.
int Scaled(int value, int bits) { return (value * 255 * 2 + ((1 << bits) - 1)) / (2 * ((1 << bits) - 1)); }

TEST(PixelFormats, EverySixBitDacValueExpandsToFullRange) {
  for (int v = 0; v < 64; ++v) {
    const std::uint8_t expected = static_cast<std::uint8_t>((v << 2) | (v >> 4));
    EXPECT_EQ(machine::Expand6(static_cast<std::uint8_t>(v)), expected) << v;
    EXPECT_NEAR(expected, Scaled(v, 6), 1) << v;
  }
  EXPECT_EQ(machine::Expand6(63), 255);
}

TEST(PixelFormats, EveryFiveBitValueExpandsToFullRange) {
  for (int v = 0; v < 32; ++v) {
    const std::uint8_t expected = static_cast<std::uint8_t>((v << 3) | (v >> 2));
    EXPECT_EQ(machine::Expand5(static_cast<std::uint8_t>(v)), expected) << v;
    EXPECT_NEAR(expected, Scaled(v, 5), 1) << v;
  }
}

TEST(PixelFormats, Rgb555AndRgb565WordsAreLittleEndianWithTheirFieldsInPlace) {
  for (int v = 0; v < 32; ++v) {
    const std::uint8_t e5 = machine::Expand5(static_cast<std::uint8_t>(v));
    const std::uint16_t red555 = static_cast<std::uint16_t>(v << 10), blue = static_cast<std::uint16_t>(v);
    const std::uint8_t a[2] = {static_cast<std::uint8_t>(red555), static_cast<std::uint8_t>(red555 >> 8)};
    const Rgb r555 = machine::FromRgb555(a);
    EXPECT_EQ(r555.r, e5);
    EXPECT_EQ(r555.g, 0);
    EXPECT_EQ(r555.b, 0);
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(blue), 0};
    EXPECT_EQ(machine::FromRgb565(b).b, e5);
    EXPECT_EQ(machine::FromRgb555(b).b, e5);
    const std::uint16_t red565 = static_cast<std::uint16_t>(v << 11);
    const std::uint8_t c[2] = {static_cast<std::uint8_t>(red565), static_cast<std::uint8_t>(red565 >> 8)};
    EXPECT_EQ(machine::FromRgb565(c).r, e5);
  }
  for (int v = 0; v < 64; ++v) {
    const std::uint16_t green = static_cast<std::uint16_t>(v << 5);
    const std::uint8_t g[2] = {static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(green >> 8)};
    EXPECT_EQ(machine::FromRgb565(g).g, machine::Expand6(static_cast<std::uint8_t>(v))) << v;
    EXPECT_EQ(machine::FromRgb555(g).g, machine::Expand5(static_cast<std::uint8_t>(v & 31))) << v;
  }
}

TEST(PixelFormats, DeepPixelsAreBlueGreenRedInMemory) {
  const std::uint8_t bgr0[4] = {0x10, 0x20, 0x30, 0x00};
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
