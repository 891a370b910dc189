// FLICs with hostile headers and bodies, written with the FLIC writer: counts, sizes and
// dimensions at their extremes, chunks whose size fields lie and rows longer than the frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/flicwriter/flic_writer.h"

namespace robustness {

struct HostileFlic {
  std::string name;
  flicwriter::Flic flic;
  std::uint32_t escAtKeyTest = 0;  // 0: the usual bound
};

std::vector<HostileFlic> HostileFlics();

}  // namespace robustness
