// The builder tests' scratch directory and their small animations.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tools/flicwriter/flic_writer.h"

namespace buildertest {

using testsupport::ScratchDir;

// A small playable animation: palette and BYTE_RUN in frame 0, a delta in frame 1, the ring frame last.
inline flicwriter::Bytes SmallFlic(std::uint16_t width = 64, std::uint16_t height = 40) {
  using namespace flicwriter;
  Picture first = Picture::Filled(width, height, 1, 1);
  Picture second = first;
  for (std::uint16_t y = 0; y < height; y += 3) second.Row(y)[y % width] = 7;
  std::vector<std::uint8_t> rgb(768);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i);
  Flic flic;
  flic.width = width;
  flic.height = height;
  flic.speed = 10;
  flic.records.resize(3);
  flic.records[0].chunks = {FullPalette256(rgb), ByteRun(first)};
  flic.records[1].chunks = {DeltaFlc(first, second)};
  flic.records[2].chunks = {DeltaFlc(second, first)};
  return Serialize(flic);
}

}  // namespace buildertest
