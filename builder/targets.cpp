/*
 * Finds target rows by exact, case-sensitive name, unpacks their stored viewers and lists them for
 * the console.
 */
#include "builder/targets.h"

#include "common/little_endian.h"

// The result points into the target's image without copying, so the image must outlive it.
EmbeddedViewer ViewerOf(const StubTarget& target) { return {target.image + 4, LoadU32(target.image)}; }

const StubTarget* FindTarget(std::span<const StubTarget> targets, std::string_view name) {
  for (const StubTarget& target : targets) {
    if (target.name == name) return &target;
  }
  return nullptr;
}

FixedString TargetsLine(std::span<const StubTarget> targets) {
  FixedString line("Targets: --target=");
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (i > 0) line.Append(", ");
    line.Append(targets[i].name);
    if (i == 0) line.Append(" (default)");
  }
  return line;
}
