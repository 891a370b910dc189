// Animated WebP through libwebp's WebPAnimEncoder, lossless, looping forever; the encoder merges a
// frame that repeats the one before into it, so the timeline is kept, not the frame count.
#include <webp/encode.h>
#include <webp/mux.h>

#include <cstdio>

#include "tools/flicexport/animation_output.h"
#include "tools/outputs/error.h"

namespace flicexport {

// The frames arrive through the callback that pass runs. Encoding finishes entirely in memory
// before the output is opened, so a failed encoding leaves a file already at path as it was.
void WriteWebp(const PlayPass& pass, std::uint16_t width, std::uint16_t height, const std::string& path) {
  WebPAnimEncoderOptions options;
  WebPConfig config;
  if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config))
    throw outputs::Error("libwebp cannot start");
  options.anim_params.loop_count = 0;
  config.lossless = 1;
  config.quality = 50;  // for lossless coding: the effort
  config.method = 2;
  config.exact = 1;
  WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &options);
  if (encoder == nullptr) throw outputs::Error(path + ": libwebp cannot start an animation");
  WebPData data;
  WebPDataInit(&data);
  std::string failure;
  // Only the first failure is kept. It is stored rather than thrown because the encoder and the
  // data must be released first, and its text is copied while the encoder that owns it still
  // exists.
  const auto stop = [&](const char* what) {
    if (failure.empty()) failure = std::string(what) + ": " + WebPAnimEncoderGetError(encoder);
  };
  const std::uint64_t endMs = pass([&](const TimedFrame& f) {
    if (!failure.empty()) return;
    WebPPicture picture;
    WebPPictureInit(&picture);
    // Makes the import fill ARGB pixels instead of YUV, whose conversion would lose colour before
    // the lossless coder runs.
    picture.use_argb = 1;
    picture.width = width;
    picture.height = height;
    const std::vector<std::uint8_t> rgb = f.shown.RgbBytes(false);
    if (!WebPPictureImportRGB(&picture, rgb.data(), width * 3) ||
        !WebPAnimEncoderAdd(encoder, &picture, static_cast<int>(f.startMs), &config))
      stop("a frame");
    WebPPictureFree(&picture);
  });
  // A null frame marks the end time, which gives the last frame its duration: a start of 900 and
  // an end of 1000 show it for 100 ms.
  if (failure.empty() && (!WebPAnimEncoderAdd(encoder, nullptr, static_cast<int>(endMs), nullptr) ||
                          !WebPAnimEncoderAssemble(encoder, &data)))
    stop("the animation");
  WebPAnimEncoderDelete(encoder);
  std::FILE* file = failure.empty() ? std::fopen(path.c_str(), "wb") : nullptr;
  const bool written = file != nullptr && std::fwrite(data.bytes, 1, data.size, file) == data.size;
  // Closing flushes buffered bytes, so a full disk may show only here.
  const bool closed = file != nullptr && std::fclose(file) == 0;
  WebPDataClear(&data);
  if (!failure.empty()) throw outputs::Error(path + ": " + failure);
  if (!written || !closed) throw outputs::Error(path + ": cannot be written");
}

}  // namespace flicexport
