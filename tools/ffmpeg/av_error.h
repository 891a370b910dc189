// FFmpeg's error codes as text, for the tools' one-line messages.
#pragma once

extern "C" {
#include <libavutil/error.h>
}

#include <string>

namespace ffmpeg {

inline std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace ffmpeg
