// Video and animated images through FFmpeg's libraries (MP4, WebM, MKV, MOV, AVI, APNG and whatever
// else libavformat opens): the first video stream's frames in presentation order, each with the time
// until the next.
#pragma once

#include <memory>
#include <string>

#include "tools/flicmake/frame_source.h"

namespace flicmake {

// Throws Error naming the file when libavformat cannot open it or it holds no video stream.
std::unique_ptr<FrameSource> OpenWithFfmpeg(const std::string& path);

}  // namespace flicmake
