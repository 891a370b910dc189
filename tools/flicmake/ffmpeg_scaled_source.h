// Frames scaled with swscale's Lanczos filter into a frame of another size, letterboxed in black so
// that the picture keeps its shape as shown.
#pragma once

#include <memory>

#include "tools/flicmake/frame_source.h"

namespace flicmake {

std::unique_ptr<FrameSource> Scaled(std::unique_ptr<FrameSource> source, std::uint32_t width,
                                    std::uint32_t height);

}  // namespace flicmake
