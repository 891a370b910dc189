// Temporary names ".anipak-XXXXXXXX.tmp" beside the output, numbered from the time of day.
#include "builder/temporary_name.h"

#include "builder/naming.h"
#include "common/hex.h"

namespace {

constexpr std::uint32_t kAttempts = 1000;
constexpr std::uint16_t kNameLength = 20;  // ".anipak-" + 8 digits + ".tmp"

// Something of this name exists when the file system can find it (file, directory or other).
bool NameTaken(machine::Machine& machine, const FixedString& name) { return machine.SameFile(name, name); }

std::uint32_t HundredthsSinceMidnight(machine::Machine& machine) {
  const machine::TimeOfDay t = machine.GetTime();
  return ((t.hours * 60u + t.minutes) * 60u + t.seconds) * 100u + t.hundredths;
}

}  // namespace

bool TemporaryName(machine::Machine& machine, const FixedString& outputName, FixedString& temporary) {
  // Only "/" separates directories on the host's file system.
  const std::uint16_t directory = DirectoryPartLength(outputName, false);
  if (directory + kNameLength >= FixedString::kCapacity) return false;
  const std::uint32_t start = HundredthsSinceMidnight(machine);
  for (std::uint32_t attempt = 0; attempt < kAttempts; ++attempt) {
    const std::uint32_t number = start + attempt * 0x9E3779B9u;
    temporary = outputName.Substring(0, directory);
    temporary.Append(".anipak-").Append(HexWord(static_cast<std::uint16_t>(number >> 16)).View());
    temporary.Append(HexWord(static_cast<std::uint16_t>(number)).View()).Append(".tmp");
    if (!NameTaken(machine, temporary)) return true;
  }
  return false;
}
