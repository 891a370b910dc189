// The SVGA decoder tests' pictures and chunks, played on the decoder rig through the SVGA frame
// path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/decoder_rig.h"
#include "tools/flicwriter/flic_writer.h"

namespace svga_test {

using flicwriter::Bytes;
using flicwriter::ByteSink;
using flicwriter::Chunk;
using flicwriter::Flic;
using flicwriter::Frame;
using flicwriter::Picture;

using testsupport::DecoderRig;
using testsupport::Screen;

// A picture with stretches of equal pixels and stretches of changing ones, so that its
// run-length encoding holds both runs and literals.
Picture Pattern(std::uint16_t width, std::uint16_t height, std::uint16_t bytesPerPixel,
                std::uint8_t seed = 0);
// The picture with each 3-byte pixel followed by a byte 0, as a 32-bit screen shows it.
Picture Widened(const Picture& picture);
// A one-frame animation (plus its ring frame, which holds no chunk).
Flic OneFrame(std::uint16_t width, std::uint16_t height, std::uint16_t depth, std::vector<Chunk> chunks);
// A COLOR_64 chunk setting entry 0 to (r, g, b): placed after a chunk, it shows that the next
// chunk header was found.
Chunk Marker(std::uint8_t r, std::uint8_t g, std::uint8_t b);
// True when DAC entry 0 holds (r, g, b).
bool DacEntry0Is(const DecoderRig& player, std::uint8_t r, std::uint8_t g, std::uint8_t b);

}  // namespace svga_test
