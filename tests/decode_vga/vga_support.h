// The VGA decoder tests' animations and chunks, played on the decoder rig in mode 13h. The screen
// starts filled with a sentinel so that untouched bytes show.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/decoder_rig.h"
#include "tools/flicwriter/flic_writer.h"

namespace vgatest {

using flicwriter::Bytes;
using flicwriter::ByteSink;
using flicwriter::Chunk;
using flicwriter::Picture;
using testsupport::DecoderRig;

inline constexpr std::uint8_t kSentinel = 0xEE;
inline constexpr std::size_t kScreenBytes = 64000;

// A 320x200 animation of the given records.
inline flicwriter::Flic Animation(std::vector<flicwriter::Frame> records, std::uint16_t height = 200) {
  flicwriter::Flic flic;
  flic.width = 320;
  flic.height = height;
  flic.records = std::move(records);
  return flic;
}

// A 320x200 animation of one record holding these chunks.
inline flicwriter::Flic OneFrame(std::vector<Chunk> chunks) {
  flicwriter::Frame frame;
  frame.chunks = std::move(chunks);
  return Animation({frame});
}

// A DELTA_FLI chunk that stores `value` at offset 0 of row 0: proof that the reader stood on the
// chunk header that follows the chunk before it.
inline Chunk Marker(std::uint8_t value) {
  ByteSink body;
  body.U16(0).U16(1).U8(1).U8(0).S8(1).U8(value);
  return flicwriter::Raw(flicwriter::kDeltaFli, body.bytes);
}

}  // namespace vgatest
