// A small decoder of the published FLIC chunk formats, written only to check the writer's encoders.
// It throws on any read past the body or store outside the picture.
#pragma once

#include <array>
#include <cstdint>

#include "tools/flicwriter/flic_writer.h"

namespace reference {

// Decodes a BYTE_RUN (unitSize 1) or DEEP_BRUN (unitSize = pixel size) body onto picture.
void DecodeRunLength(const flicwriter::Bytes& body, flicwriter::Picture& picture, std::size_t unitSize);
void DecodeDeltaFli(const flicwriter::Bytes& body, flicwriter::Picture& picture);
// DELTA_FLC (unitSize 2, skips in bytes) or DEEP_LC (unitSize = pixel size, skips in pixels).
void DecodeLineCoded(const flicwriter::Bytes& body, flicwriter::Picture& picture, std::size_t unitSize,
                     bool skipsInPixels);
void DecodePalette(const flicwriter::Bytes& body, std::array<std::uint8_t, 768>& palette);

}  // namespace reference
