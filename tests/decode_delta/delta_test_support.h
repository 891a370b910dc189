// Modes, a card and small builders shared by the delta decoder tests, on the decoder rig.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/decoder_rig.h"

using flicwriter::Bytes;
using flicwriter::ByteSink;
using flicwriter::Picture;
using testsupport::Decoder;
using testsupport::DecoderRig;
using testsupport::FrameGeometry;
using testsupport::VesaMode;

// Modes of the default card, as the mode search asks for them.
inline constexpr VesaMode kMode640x480x8{8, 640, 480};
inline constexpr VesaMode kMode1024x768x8{8, 1024, 768};
inline constexpr VesaMode kMode640x480x15{15, 640, 480};
inline constexpr VesaMode kMode640x480x16{16, 640, 480};
inline constexpr VesaMode kMode800x600x16{16, 800, 600};
inline constexpr VesaMode kMode640x480x24{24, 640, 480};
inline constexpr VesaMode kMode640x480x32{32, 640, 480};

// A card whose extra modes have scan lines of 65,535 bytes, so that row r (r >= 1) crosses a
// bank boundary at byte r, and a tall mode for skips of 1000 rows.
inline constexpr VesaMode kModeWideLines8{8, 64, 48};
inline constexpr VesaMode kModeWideLines16{16, 32, 48};
inline constexpr VesaMode kModeWideLines24{24, 21, 48};
inline constexpr VesaMode kModeWideLines32{32, 16, 48};
inline constexpr VesaMode kModeTall8{8, 320, 1200};

inline machine::CardConfig WideLineCard() {
  machine::CardConfig card = machine::CardConfig::HostDefault();
  card.modes.push_back({0x140, 64, 48, 8, 65535});
  card.modes.push_back({0x141, 32, 48, 16, 65535});
  card.modes.push_back({0x142, 21, 48, 24, 65535});
  card.modes.push_back({0x143, 16, 48, 32, 65535});
  card.modes.push_back({0x144, 320, 1200, 8});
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
