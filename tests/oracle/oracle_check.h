// The viewer's first pass, frame by frame, against ffmpeg's decoding of the same animation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/oracle/ffmpeg_decoder.h"
#include "tests/oracle/scenes.h"
#include "tools/flicexport/export_session.h"
#include "tools/flicwriter/flic_writer.h"

namespace oracle {

// What the viewer shows for records 0 to frames - 1.
struct ViewerFrames {
  flicexport::PlayResult result;
  flicexport::ShownFrame geometry;  // the first frame's screen; its memory pointers are cleared
  std::vector<Bytes> pixels;        // the animation's rectangle in the screen's bytes
  std::vector<Bytes> dacs;          // 768 bytes of 6-bit entries
};

ViewerFrames PlayFrames(const flicexport::PlayRequest& request);
ViewerFrames PlayFirstPass(const Bytes& flic);
// Until the viewer stops by itself after `passes` passes.
ViewerFrames PlayToTheEnd(const Bytes& flic, std::uint32_t passes);

// A screen mode by its size and bits per pixel.
struct Screen {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint16_t bits = 0;
};

struct OracleRun {
  Bytes viewerFlic;  // what the viewer plays
  Bytes ffmpegFlic;  // the same animation as ffmpeg is given it
  // The writer's pictures, for the last column of odd-width DELTA_FLC frames (see the tests).
  std::vector<flicwriter::Picture> writerPictures;
  bool lastColumnFromWriter = false;
  std::optional<Screen> screen;  // the screen the viewer is expected to choose
};

// The run of a writer-made scene; ffmpeg is given a 15-bit animation with magic AF12h.
OracleRun RunOf(const Scene& scene);

// Every frame of the first pass equals ffmpeg's: pixels exactly, the palette at 6 bits.
void ExpectFirstPassMatchesFfmpeg(const OracleRun& run);

}  // namespace oracle
