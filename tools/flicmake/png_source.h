// PNG frames through libpng: palette, grey, RGB and RGBA images of any bit depth, as 8-bit RGB (alpha
// over black, 16-bit channels reduced to their high byte).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/flicmake/frame_source.h"

namespace flicmake {

bool IsPngFile(const std::string& path);
// True for a PNG file whose animation control chunk (APNG) comes before its image data.
bool IsAnimatedPng(const std::string& path);

// `delayMs` is every frame's time (0 when not given).
std::unique_ptr<FrameSource> OpenPngs(std::vector<std::string> paths);

// Reads one PNG file; throws Error naming it when it cannot be read or decoded.
void ReadPng(const std::string& path, std::uint32_t& width, std::uint32_t& height, Rgb& rgb);

}  // namespace flicmake
