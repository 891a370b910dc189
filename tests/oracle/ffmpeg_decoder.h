// ffmpeg as an independent decoder: the frames it makes of a FLIC, in the FLIC's own pixel format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace oracle {

using Bytes = std::vector<std::uint8_t>;

// True when an `ffmpeg` program is on PATH.
bool FfmpegAvailable();

struct FfmpegFrames {
  std::vector<Bytes> frames;  // every decoded frame, rows top to bottom without padding
  std::string error;          // set when ffmpeg failed or its output was not whole frames
};

// Decodes `flic` with `ffmpeg -f rawvideo -pix_fmt pixelFormat` into frames of `frameBytes` each.
FfmpegFrames DecodeWithFfmpeg(const Bytes& flic, const std::string& pixelFormat, std::size_t frameBytes);

}  // namespace oracle
