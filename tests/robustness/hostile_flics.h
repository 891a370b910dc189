// FLICs with hostile headers and bodies, written with the FLIC writer: counts, sizes and
// dimensions at their extremes, chunks whose size fields lie and rows longer than the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/flicwriter/flic_writer.h"

namespace robustness {

// Built only when its test runs, so that listing the table stays cheap.
struct HostileFlic {
  std::string name;
  std::function<flicwriter::Flic()> make;
  std::uint32_t escAtKeyTest = 0;  // 0: the usual bound
};

std::vector<HostileFlic> HostileFlics();

// The case's name, where GoogleTest (and ctest -N) would print its bytes.
inline void PrintTo(const HostileFlic& flic, std::ostream* out) { *out << flic.name; }

}  // namespace robustness
