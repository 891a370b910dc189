// The kinds of program the builder can write: one row per target whose viewer stub it carries.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "builder/assembly.h"
#include "common/fixed_string.h"

struct StubTarget {
  std::string_view name;       // as given to --target=
  const std::uint8_t* image;   // the stub's length as 4 little-endian bytes, then its bytes
  std::string_view extension;  // of the programs written for it: "EXE", "HTML"
  Packing packing = Packing::kProgram;
};

EmbeddedViewer ViewerOf(const StubTarget& target);
// The row of `name`; null when the builder carries no such target.
const StubTarget* FindTarget(std::span<const StubTarget> targets, std::string_view name);
// The syntax line that lists the targets: "Targets: --target=linux (default), dos".
FixedString TargetsLine(std::span<const StubTarget> targets);
