#include "machine/video/default_palette.h"

namespace machine {

namespace {

constexpr std::uint8_t kCga[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};
constexpr std::uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
// The five levels of each ring, from its darkest to its brightest component.
constexpr std::uint8_t kRingLevels[9][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},  // high intensity
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},  // medium
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},  // low
};

}  // namespace

std::array<std::uint8_t, 768> DefaultPalette() {
  std::array<std::uint8_t, 768> dac{};
  std::size_t at = 0;
  const auto put = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    dac[at++] = r;
    dac[at++] = g;
    dac[at++] = b;
  };
  for (const auto& c : kCga) put(c[0], c[1], c[2]);
  for (std::uint8_t grey : kGreys) put(grey, grey, grey);
  // Each ring walks from blue through magenta, red, yellow and green to cyan and back: in each of
  // its six legs one component rises or falls through the levels while the others stay put.
  for (const auto& l : kRingLevels) {
    for (int i = 0; i < 4; ++i) put(l[i], l[0], l[4]);
    for (int i = 0; i < 4; ++i) put(l[4], l[0], l[4 - i]);
    for (int i = 0; i < 4; ++i) put(l[4], l[i], l[0]);
    for (int i = 0; i < 4; ++i) put(l[4 - i], l[4], l[0]);
    for (int i = 0; i < 4; ++i) put(l[0], l[4], l[i]);
    for (int i = 0; i < 4; ++i) put(l[0], l[4 - i], l[4]);
  }
  return dac;  // the last 8 entries stay black
}

}  // namespace machine
