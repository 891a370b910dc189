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

struct MakeOptions {
  std::vector<std::string> inputs;
  std::string output;
  int depth = 8;
  std::optional<std::uint32_t> speedMs;
  bool dither = false;
  bool fli = false;
  bool force = false;  // replace an existing output that is not a FLIC
};

// Throws Error on any failure, leaving no output behind; `note` receives lines for the user.
void MakeFlic(const MakeOptions& options, Progress& progress,
              const std::function<void(const std::string&)>& note);

}  // namespace flicmake
