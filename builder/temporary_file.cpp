// Temporary files ".anipak-XXXXXXXX.tmp" beside the output, numbered from the time of day and
// created exclusively, so that no other file of the name is ever overwritten.
#include "builder/temporary_file.h"

#include "builder/naming.h"
#include "common/hex.h"

namespace {

constexpr std::uint32_t kAttempts = 1000;
constexpr std::uint16_t kNameLength = 20;  // ".anipak-" + 8 digits + ".tmp"

// Something of this name exists when the file system can find it (file, directory or other).
bool NameTaken(machine::BuilderFiles& files, const FixedString& name) { return files.SameFile(name, name); }

std::uint32_t HundredthsSinceMidnight(machine::Services& machine) {
  const machine::TimeOfDay t = machine.GetTime();
  return ((t.hours * 60u + t.minutes) * 60u + t.seconds) * 100u + t.hundredths;
}

}  // namespace

TemporaryFile CreateTemporaryFile(machine::BuilderMachine& builder, const FixedString& outputName) {
  // Only "/" separates directories on the host's file system.
  const std::uint16_t directory = DirectoryPartLength(outputName, false);
  if (directory + kNameLength >= FixedString::kCapacity) return {};
  const std::uint32_t start = HundredthsSinceMidnight(builder.services);
  for (std::uint32_t attempt = 0; attempt < kAttempts; ++attempt) {
    const std::uint32_t number = start + attempt * 0x9E3779B9u;
    TemporaryFile temporary;
    temporary.name = outputName.Substring(0, directory);
    temporary.name.Append(".anipak-").Append(HexWord(static_cast<std::uint16_t>(number >> 16)).View());
    temporary.name.Append(HexWord(static_cast<std::uint16_t>(number)).View()).Append(".tmp");
    temporary.file = builder.files.CreateNewExecutable(temporary.name);
    if (temporary.file != machine::kNoFile) return temporary;
    // A name another file took meanwhile is passed over; any other failure is the answer.
    if (!NameTaken(builder.files, temporary.name)) return {temporary.name, machine::kNoFile, true};
    builder.services.ClearFileError();
  }
  return {};
}
