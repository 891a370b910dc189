// Animated GIF input through giflib: every image composited onto the logical screen as a browser shows
// it (disposal methods, transparency over the previous picture, local colour tables, interlace).
#pragma once

#include <memory>
#include <string>

#include "tools/flicmake/frame_source.h"

namespace flicmake {

// True when the file starts with a GIF signature.
bool IsGifFile(const std::string& path);

std::unique_ptr<FrameSource> OpenGif(const std::string& path);

}  // namespace flicmake
