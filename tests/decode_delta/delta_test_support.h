// Geometries and small builders shared by the delta decoder tests.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/decode_delta/delta_screen.h"

// Modes of the default card.
inline constexpr std::uint16_t kMode640x480x8 = 0x101;
inline constexpr std::uint16_t kMode1024x768x8 = 0x105;
inline constexpr std::uint16_t kMode640x480x15 = 0x110;
inline constexpr std::uint16_t kMode640x480x16 = 0x111;
inline constexpr std::uint16_t kMode800x600x16 = 0x114;
inline constexpr std::uint16_t kMode640x480x24 = 0x112;
inline constexpr std::uint16_t kMode640x480x32 = 0x121;

// A card whose extra modes have scan lines of 65,535 bytes, so that row r (r >= 1) crosses a
// bank boundary at byte r, and a tall mode for skips of 1000 rows.
inline constexpr std::uint16_t kModeWideLines8 = 0x140;
inline constexpr std::uint16_t kModeWideLines16 = 0x141;
inline constexpr std::uint16_t kModeWideLines24 = 0x142;
inline constexpr std::uint16_t kModeWideLines32 = 0x143;
inline constexpr std::uint16_t kModeTall8 = 0x144;

inline machine::CardConfig WideLineCard() {
  machine::CardConfig card = machine::CardConfig::HostDefault();
  card.modes.push_back({kModeWideLines8, 64, 48, 8, 65535});
  card.modes.push_back({kModeWideLines16, 32, 48, 16, 65535});
  card.modes.push_back({kModeWideLines24, 21, 48, 24, 65535});
  card.modes.push_back({kModeWideLines32, 16, 48, 32, 65535});
  card.modes.push_back({kModeTall8, 320, 1200, 8});
  return card;
}

// Number of bytes in which two pictures of one shape differ.
inline std::size_t DifferingBytes(const Picture& a, const Picture& b) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
  return n;
}

inline Bytes Concat(const Bytes& a, const Bytes& b) {
  Bytes out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}
