// One viewer run that always ends: the file is the viewer's own file, playback stops after two
// passes or at an Esc pressed after a bounded number of frames, and the clock is the machine's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "anipak_version.h"
#include "platform/headless/headless.h"
#include "viewer/run_viewer.h"

namespace robustness {

inline constexpr std::uint32_t kEscAtKeyTest = 64;

// Plays `ownFile` at the animation's own speed, or as fast as it goes with /S0; the exit code.
// With a `flicFile`, the own file is the bare viewer and the FLIC file is named before the options.
inline int PlayBounded(machine::HeadlessMachine& machine, const std::string& ownFile, bool ownSpeed,
                       std::uint32_t escAtKeyTest = kEscAtKeyTest, const std::string& flicFile = {}) {
  machine.SetOwnFile(ownFile);
  std::vector<std::string> params;
  if (!flicFile.empty()) params.push_back(flicFile);
  params.push_back("/L2");
  if (!ownSpeed) params.push_back("/S0");
  machine.SetParams(params);
  machine.QueueKeys("\x1b", escAtKeyTest);
  return machine.Run([](machine::Machine& m) { RunViewer(m, kAnipakVersion); });
}

}  // namespace robustness
