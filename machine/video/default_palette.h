// The 256 DAC entries a VGA BIOS loads when it sets a graphics mode: the 16 CGA colours, 16 greys,
// then nine rings of 24 hues (three intensities, each at three saturations) and 8 black entries.
#pragma once

#include <array>
#include <cstdint>

namespace machine {

// Red, green, blue per entry, 6 bits each.
std::array<std::uint8_t, 768> DefaultPalette();

}  // namespace machine
