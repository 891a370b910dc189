/*
 * Makes temporary files for output in the directory of a given name, and holds the name rules of a
 * Linux build. CreateTemporaryBeside cuts the directory off the name, numbers a candidate from the
 * clock and tries to create it exclusively. On a collision it clears the sticky file error and
 * tries the next number, so a file that exists is not overwritten.
 */
#include "machine/dos/host_builder.h"

#include "common/hex.h"

namespace machine {

namespace {

constexpr std::string_view kHostSyntaxNotes[] = {
    "On Linux the name part after the last / or \\ is upper-cased and given the extension .EXE.",
    "An exec-filename that is a directory or ends in / receives the program under the FLIC's name.",
    "--help writes this text, --version the release number.",
};

constexpr std::uint32_t kAttempts = 1000;
constexpr std::uint16_t kNameLength = 20;  // ".anipak-" + 8 digits + ".tmp"

std::uint32_t HundredthsSinceMidnight(Services& services) {
  const TimeOfDay t = services.GetTime();
  return ((t.hours * 60u + t.minutes) * 60u + t.seconds) * 100u + t.hundredths;
}

// Up to and including the last of `separators`; 0 when there is none.
std::uint16_t DirectoryLength(const FixedString& name, std::string_view separators) {
  // The index is one past the character examined, so the unsigned loop can stop at 0; "out/a.flc"
  // with "/" gives 4.
  for (std::uint16_t i = name.Length(); i > 0; --i) {
    for (char separator : separators) {
      if (name[i - 1] == separator) return i;
    }
  }
  return 0;
}

}  // namespace

const BuilderRules kHostBuilderRules = {"\\/", false, "Linux build, an ANIPAK project release.",
                                        kHostSyntaxNotes};

TemporaryFile HostBuilderFiles::CreateTemporaryBeside(const FixedString& name, bool executable) {
  const std::uint16_t directory = DirectoryLength(name, fileSystemSeparators_);
  if (directory + kNameLength >= FixedString::kCapacity) return {};
  const std::uint32_t start = HundredthsSinceMidnight(services_);
  for (std::uint32_t attempt = 0; attempt < kAttempts; ++attempt) {
    // The sum wraps at 32 bits, and the odd multiplier gives each attempt a different number. At
    // noon the first is 4320000, or 0x0041EB00.
    const std::uint32_t number = start + attempt * 0x9E3779B9u;
    TemporaryFile temporary;
    temporary.name = name.Substring(0, directory);
    temporary.name.Append(".anipak-").Append(HexWord(static_cast<std::uint16_t>(number >> 16)).View());
    temporary.name.Append(HexWord(static_cast<std::uint16_t>(number)).View()).Append(".tmp");
    temporary.file = CreateNewFile(temporary.name.View(), executable);
    if (temporary.file != kNoFile) return temporary;
    // A name another file took meanwhile (file, directory or other) is passed over; any other
    // failure is the answer.
    if (!files_.SameFile(temporary.name.View(), temporary.name.View()))
      return {temporary.name, kNoFile, true};
    // The failed create set the sticky error state, which would otherwise outlast a later success.
    services_.ClearFileError();
  }
  return {};
}

}  // namespace machine
