// The chunks of each frame record: the first picture fully coded with its palette, every later one
// (and the ring frame) in the smallest form that readers decode alike, or no chunk when nothing changed.
// FLI_COPY is used only at widths that readers copy alike: multiples of 4 at 8 bits, even at 16 and 24.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/flicwriter/flic_writer.h"

namespace flicmake {

enum class Form {
  kFlc8,    // AF12h, 8 bits: COLOR_256, BYTE_RUN, DELTA_FLC, FLI_COPY
  kFli8,    // AF11h, 320x200: COLOR_64, BYTE_RUN, DELTA_FLI, FLI_COPY
  kDeep16,  // AF12h, 5-5-5 words: DEEP_BRUN, DEEP_LC, FLI_COPY
  kDeep24,  // AF12h, blue-green-red: DEEP_BRUN, DEEP_LC, FLI_COPY
};

// `palette` (8-bit forms): 3 bytes per entry, 8 bits per component.
std::vector<flicwriter::Chunk> FirstFrameChunks(Form form, const flicwriter::Picture& picture,
                                                const std::vector<std::uint8_t>& palette);

std::vector<flicwriter::Chunk> ChangeChunks(Form form, const flicwriter::Picture& previous,
                                            const flicwriter::Picture& next);

}  // namespace flicmake
