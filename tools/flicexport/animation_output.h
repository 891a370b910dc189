// The animation outputs of the export tool (GIF, APNG, WebP, video): one pass of the animation as the
// viewer shows it, each shown frame with its delay, written to one file that is put in place only
// when whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/flicexport/export_session.h"

namespace flicexport {

enum class AnimationFormat { kGif, kApng, kWebp, kVideo };

struct AnimationRequest {
  AnimationFormat format = AnimationFormat::kGif;
  std::string output;
  bool force = false;  // replace an existing file of another format
  int crf = -1;        // video quality; -1: the codec's default here
};

// Formats this build writes.
bool CanWrite(AnimationFormat format);

// Throws outputs::Error; `note` receives lines for the user.
void ExportAnimation(const std::vector<std::uint8_t>& flic, const AnimationRequest& request,
                     const std::function<void(const std::string&)>& note);

// What a writer is given: one pass, every shown frame at its time.
struct TimedFrame {
  const ShownFrame& shown;
  std::uint64_t startMs;  // from the start of the pass
  std::uint32_t delayMs;
};

// One pass of the animation, frame by frame; returns the pass's length in milliseconds.
using PlayPass = std::function<std::uint64_t(const std::function<void(const TimedFrame&)>&)>;

// The writers, each to the file `path` (a temporary name); `frames` of `width` x `height`.
void WriteGif(const PlayPass& pass, std::uint16_t width, std::uint16_t height, std::uint16_t depth,
              const std::string& path, const std::function<void(const std::string&)>& note);
// Every frame is shown `delayMs`.
void WriteApng(const PlayPass& pass, std::uint16_t width, std::uint16_t height, std::uint32_t delayMs,
               const std::string& path);
void WriteWebp(const PlayPass& pass, std::uint16_t width, std::uint16_t height, const std::string& path);
// `container`: the muxer, "mp4", "webm" or "matroska".
void WriteVideo(const PlayPass& pass, std::uint16_t width, std::uint16_t height, std::uint32_t delayMs,
                std::uint32_t frames, int crf, const std::string& container, const std::string& path);

}  // namespace flicexport
