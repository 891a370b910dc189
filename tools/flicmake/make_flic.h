// The whole encode: inputs to frames, frames to pictures at the chosen depth, pictures to frame
// records, records into the output file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/flicmake/progress.h"

namespace flicmake {

constexpr std::uint32_t kPngFrameMs = 40;  // PNG frames carry no timing: 25 frames a second

// Whether this build scales pictures (--size, --fit: FFmpeg's libraries).
bool CanScale();

struct MakeOptions {
  std::vector<std::string> inputs;
  std::string output;
  int depth = 8;
  std::optional<std::uint32_t> speedMs;
  bool dither = false;
  bool fli = false;
  bool force = false;  // replace an existing output that is not a FLIC
  double fps = 0;      // 0: a video's own rate; other animations keep each frame's delay
  std::uint64_t startUs = 0;
  std::optional<std::uint64_t> durationUs;
  std::uint32_t width = 0, height = 0;  // 0: the input's own size
  bool fitVga = false;                  // 320x200 at 8 bits for mode 13h, shown at 4:3
};

// Throws Error on any failure, leaving no output behind; `note` receives lines for the user.
void MakeFlic(const MakeOptions& options, Progress& progress,
              const std::function<void(const std::string&)>& note);

}  // namespace flicmake
