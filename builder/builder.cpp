// The builder's main sequence: banner, copy buffer, syntax text or naming and assembly, program end.
#include "builder/builder.h"

#include <string_view>

#include "anipak_version.h"
#include "builder/assembly.h"
#include "builder/console_line.h"
#include "builder/naming.h"
#include "common/case_map.h"

namespace {

constexpr std::uint32_t kCopyBufferSize = 65534;
constexpr std::uint8_t kHeapOverflow = 203;

constexpr std::string_view kBanner[] = {
    "ANIPAK (Varnok's Self-Viewing Flic Builder)  Rel 1.0  (03/29/94)",
    "Linux build, an ANIPAK project release.",
    "",
};

constexpr std::string_view kSyntax[] = {
    "Syntax: ANIPAK flic-filename [exec-filename]",
    "",
    "If you don't specify an exec-filename, one will be selected for you.",
    "",
    "On Linux the name part after the last / or \\ is upper-cased and given the extension .EXE.",
    "An exec-filename that is a directory or ends in / receives the program under the FLIC's name.",
    "--help writes this text, --version the release number.",
};

template <std::size_t N>
void WriteLines(machine::Machine& machine, const std::string_view (&lines)[N]) {
  for (std::string_view line : lines) machine.WriteLine(line);
}

bool HasParameter(machine::Machine& machine, std::string_view text) {
  for (std::uint16_t i = 1; i <= machine.ParamCount(); ++i) {
    if (machine.ParamStr(i).View() == text) return true;
  }
  return false;
}

// A parameter of 255 characters may have been cut by the 255-character strings of the core; it is refused
// rather than used under a name the user did not give.
bool RefuseLongParameter(machine::Machine& machine, const FixedString& parameter) {
  if (parameter.Length() < FixedString::kCapacity) return false;
  (ConsoleLine() << "Error: file name of 255 or more characters: " << parameter << "...").WriteTo(machine);
  return true;
}

bool RefuseLongOutputName(machine::Machine& machine, const FixedString& outputName,
                          const FixedString& requested) {
  if (outputName.Length() < FixedString::kCapacity) return false;
  (ConsoleLine() << "Error: the output file name for " << requested << " would have 255 or more characters")
      .WriteTo(machine);
  return true;
}

bool CreateFromParameters(machine::Machine& machine, const EmbeddedViewer& viewer, std::uint8_t* copyBuffer) {
  const CaseMap caseMap = SetUpCaseMap(machine);
  const FixedString flicName = machine.ParamStr(1);
  const FixedString requested = machine.ParamCount() >= 2 ? machine.ParamStr(2) : flicName;
  if (RefuseLongParameter(machine, flicName) || RefuseLongParameter(machine, requested)) return false;
  const bool intoDirectory = machine.ParamCount() >= 2 && NamesDirectory(machine, requested);
  const FixedString outputName = intoDirectory ? OutputNameInDirectory(machine, caseMap, requested, flicName)
                                               : OutputName(machine, caseMap, requested);
  if (RefuseLongOutputName(machine, outputName, requested)) return false;
  (ConsoleLine() << "Creating " << outputName << "...").WriteTo(machine);
  machine.WriteLine("");
  return AssembleSelfViewingFile(machine, viewer, flicName, outputName, copyBuffer, kCopyBufferSize);
}

}  // namespace

void RunBuilder(machine::Machine& machine, const std::uint8_t* viewer, std::uint32_t viewerLength) {
  if (HasParameter(machine, "--version")) {
    (ConsoleLine() << "anipak " << kAnipakVersion).WriteTo(machine);
    machine.Halt(0);
  }
  WriteLines(machine, kBanner);
  auto* copyBuffer = static_cast<std::uint8_t*>(machine.Allocate(kCopyBufferSize));
  if (copyBuffer == nullptr) machine.RunError(kHeapOverflow);
  bool created = true;
  if (machine.ParamCount() == 0 || HasParameter(machine, "--help")) {
    WriteLines(machine, kSyntax);
  } else {
    created = CreateFromParameters(machine, EmbeddedViewer{viewer, viewerLength}, copyBuffer);
  }
  machine.Free(copyBuffer);
  machine.Halt(created ? 0 : 1);
}
