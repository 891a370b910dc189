// Animated (and still) WebP through libwebp's demuxer and WebPAnimDecoder: every frame composited on
// the canvas, alpha over black.
#pragma once

#include <memory>
#include <string>

#include "tools/flicmake/frame_source.h"

namespace flicmake {

bool IsWebpFile(const std::string& path);

std::unique_ptr<FrameSource> OpenWebp(const std::string& path);

}  // namespace flicmake
