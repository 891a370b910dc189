/*
 * Turns one animation into one output file: the request's name and format are checked, then a
 * writer pulls frames through a callback that replays the animation in the viewer, and the result
 * is committed under the requested name. The replay callback keeps no state between calls, so a
 * writer may run it more than once and get the same frames and times. Errors from the guard, the
 * playback and the writer all leave as outputs::Error.
 */
#include "tools/flicexport/animation_output.h"

#include <algorithm>

#include "common/little_endian.h"
#include "tools/outputs/error.h"
#include "tools/outputs/output_file.h"
#include "tools/outputs/output_guard.h"
#include "viewer/container/self_location.h"
#include "viewer/records/flic_header.h"

namespace flicexport {
namespace {

bool EndsWith(const std::string& text, const char* end) {
  const std::string e = end;
  // The size test comes first because the subtraction would wrap for a text shorter than the
  // ending. Case counts, so film.MP4 does not end in .mp4.
  return text.size() >= e.size() && text.compare(text.size() - e.size(), e.size(), e) == 0;
}

// The muxer for a video file's name; empty for a name that is none of .mp4, .webm and .mkv.
std::string VideoContainer(const std::string& name) {
  if (EndsWith(name, ".mp4")) return "mp4";
  if (EndsWith(name, ".webm")) return "webm";
  return EndsWith(name, ".mkv") ? "matroska" : "";
}

// The kind of file the guard expects to find or replace. WebM and Matroska share one kind, since a
// .webm file is itself a Matroska container.
outputs::Written WrittenFormat(const AnimationRequest& r) {
  switch (r.format) {
    case AnimationFormat::kGif:
      return outputs::Written::kGif;
    case AnimationFormat::kApng:
      return outputs::Written::kPng;
    case AnimationFormat::kWebp:
      return outputs::Written::kWebp;
    case AnimationFormat::kVideo:
      break;
  }
  return VideoContainer(r.output) == "mp4" ? outputs::Written::kMp4 : outputs::Written::kMatroska;
}

void Write(const AnimationRequest& request, const PlayPass& pass, const FlicHeader& header,
           std::uint32_t delayMs, const std::string& path,
           const std::function<void(const std::string&)>& note);

// The one writer the request asks for.
void Write(const AnimationRequest& request, const PlayPass& pass, const FlicHeader& header,
           [[maybe_unused]] std::uint32_t delayMs, const std::string& path,
           const std::function<void(const std::string&)>& note) {
  const std::uint16_t width = header.width(), height = header.height();
  switch (request.format) {
#if ANIPAK_WITH_GIF
    case AnimationFormat::kGif:
      WriteGif(pass, width, height, header.depth(), path, note);
      break;
#endif
#if ANIPAK_WITH_FFMPEG
    case AnimationFormat::kApng:
      WriteApng(pass, width, height, delayMs, path);
      break;
    case AnimationFormat::kVideo:
      // The container is taken from the name the user gave, because path is a temporary name.
      WriteVideo(pass, width, height, delayMs, header.frames(), request.crf, VideoContainer(request.output),
                 path);
      break;
#endif
#if ANIPAK_WITH_WEBP
    case AnimationFormat::kWebp:
      WriteWebp(pass, width, height, path);
      break;
#endif
    // A format whose library is left out of the build has no case above and ends here.
    default:
      throw outputs::Error("this build does not write that format");
  }
}

}  // namespace

// The macros must be defined as numbers for these comparisons, unlike in the #if lines, where an
// undefined one counts as 0.
bool CanWrite(AnimationFormat format) {
  switch (format) {
    case AnimationFormat::kGif:
      return ANIPAK_WITH_GIF != 0;
    case AnimationFormat::kApng:
    case AnimationFormat::kVideo:
      return ANIPAK_WITH_FFMPEG != 0;
    case AnimationFormat::kWebp:
      return ANIPAK_WITH_WEBP != 0;
  }
  return false;
}

void ExportAnimation(const std::vector<std::uint8_t>& flic, const AnimationRequest& request,
                     const std::function<void(const std::string&)>& note) {
  if (request.format == AnimationFormat::kVideo && VideoContainer(request.output).empty())
    throw outputs::Error(request.output + ": --video writes .mp4, .webm or .mkv files");
  // Runs before any frame is played, so a refused output costs no work.
  outputs::GuardOutput(request.output, WrittenFormat(request), request.force);
  FlicHeader header;
  // Copies a whole header without a length test, so the caller must pass at least that many bytes.
  std::copy_n(flic.begin(), sizeof header.bytes, header.bytes);
  // A negative delay becomes 0 before the cast; -1 would otherwise turn into 4294967295 ms.
  const std::uint32_t delayMs = static_cast<std::uint32_t>(std::max(0, HeaderDelayOf(header)));
  const std::uint32_t frames = header.frames();
  // Plays unpaced and stamps the times itself: with a delay of 40 ms, three frames start at 0, 40
  // and 80 and the pass returns 120.
  const PlayPass pass = [&](const std::function<void(const TimedFrame&)>& take) {
    PlayRequest play;
    play.flic = flic;
    play.maxFrames = frames;
    std::uint64_t at = 0;
    const PlayResult result = Play(play, [&](const ShownFrame& f) {
      take(TimedFrame{f, at, delayMs});
      at += delayMs;
    });
    if (!result.error.empty()) throw outputs::Error(result.error);
    if (result.exitCode != 0) {
      std::string lines;
      for (const std::string& line : result.consoleLines) lines += (lines.empty() ? "" : " ") + line;
      throw outputs::Error("the viewer stopped: " + lines);
    }
    return at;
  };
  outputs::OutputFile out(request.output);
  try {
    Write(request, pass, header, delayMs, out.WritePath(), note);
  } catch (const outputs::Error& e) {
    // The messages name the file the user named, not its temporary name.
    std::string message = e.what();
    // Only a leading temporary name is replaced; other messages pass unchanged.
    if (message.rfind(out.WritePath(), 0) == 0) message.replace(0, out.WritePath().size(), request.output);
    throw outputs::Error(message);
  }
  // Reached only when the writer returned normally, so a failed export is never committed.
  out.CommitWritten();
}

}  // namespace flicexport
