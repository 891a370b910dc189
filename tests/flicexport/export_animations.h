// Small animations for the export tests, with what the viewer's screen must show for each record:
// the writer's pictures, the 6-bit palette, and the RGB derived from them independently of the
// project's conversion helpers.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "tools/flicwriter/flic_writer.h"

namespace exporttest {

struct ExportCase {
  const char* name;
  std::uint16_t magic;
  std::uint16_t width;
  std::uint16_t height;
  std::uint16_t depth;
  // The screen the viewer sets on the host's card.
  std::uint16_t screenWidth;
  std::uint16_t screenHeight;
  std::uint16_t screenBits;
};

inline void PrintTo(const ExportCase& c, std::ostream* out) { *out << c.name; }

struct Animation {
  flicwriter::Bytes file;
  std::vector<flicwriter::Picture> pictures;    // after each record, the ring frame's last
  std::vector<std::vector<std::uint8_t>> dacs;  // 768 6-bit values after each record
  std::uint16_t frames() const { return static_cast<std::uint16_t>(pictures.size() - 1); }
};

// Three frames and the ring: a palette and a run-length picture, then two deltas, then back to
// the first picture and palette.
Animation MakeAnimation(const ExportCase& c);

// What a screen of `screenBits` shows for `picture`, as 8-bit red, green, blue triples.
std::vector<std::uint8_t> ExpectedRgb(const flicwriter::Picture& picture,
                                      const std::vector<std::uint8_t>& dac, std::uint16_t screenBits);

std::uint16_t BytesPerPixelOfBits(std::uint16_t bits);

}  // namespace exporttest
