// The viewer's stripped executable, generated into the builder at build time: its length as a 4-byte
// little-endian value, then its bytes.
#pragma once

#include <cstdint>

extern const std::uint8_t kEmbeddedViewer[];
