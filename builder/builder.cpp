// The builder's main sequence: banner, copy buffer, syntax text or naming and assembly, program end.
#include "builder/builder.h"

#include <string_view>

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
};

template <std::size_t N>
void WriteLines(machine::Machine& machine, const std::string_view (&lines)[N]) {
  for (std::string_view line : lines) machine.WriteLine(line);
}

void WriteSyntax(machine::Machine& machine, std::span<const Target> targets) {
  WriteLines(machine, kSyntax);
  ConsoleLine line;
  line << "A first parameter --target=NAME picks the viewer:";
  for (const Target& target : targets) line << " " << target.name << " (." << target.extension << ")";
  line.WriteTo(machine);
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

constexpr std::string_view kTargetOption = "--target=";

// The target the first parameter names, or the first of the table when it names none; null (after
// an error line) for a name not in the table or a target not built into this anipak.
const Target* ChosenTarget(machine::Machine& machine, std::span<const Target> targets, bool named) {
  if (!named) return &targets[0];
  const FixedString option = machine.ParamStr(1);
  const std::string_view name = option.View().substr(kTargetOption.size());
  for (const Target& target : targets) {
    if (target.name != name) continue;
    if (target.viewer.length != 0) return &target;
    (ConsoleLine() << "Error: this anipak was built without the " << name << " target").WriteTo(machine);
    return nullptr;
  }
  ConsoleLine line;
  line << "Error: unknown target " << name << " (targets:";
  for (const Target& target : targets) line << " " << target.name;
  (line << ")").WriteTo(machine);
  return nullptr;
}

bool CreateFromParameters(machine::Machine& machine, std::span<const Target> targets,
                          std::uint8_t* copyBuffer) {
  const bool named = machine.ParamStr(1).View().starts_with(kTargetOption);
  const Target* target = ChosenTarget(machine, targets, named);
  if (target == nullptr) return false;
  const std::uint16_t first = named ? 2 : 1;
  if (machine.ParamCount() < first) {
    WriteSyntax(machine, targets);
    return true;
  }
  const CaseMap caseMap = SetUpCaseMap(machine);
  const FixedString flicName = machine.ParamStr(first);
  const FixedString requested = machine.ParamCount() > first ? machine.ParamStr(first + 1) : flicName;
  if (RefuseLongParameter(machine, flicName) || RefuseLongParameter(machine, requested)) return false;
  const FixedString outputName = OutputName(machine, caseMap, requested, target->extension);
  if (RefuseLongOutputName(machine, outputName, requested)) return false;
  (ConsoleLine() << "Creating " << outputName << "...").WriteTo(machine);
  machine.WriteLine("");
  return AssembleSelfViewingFile(machine, *target, flicName, outputName, copyBuffer, kCopyBufferSize);
}

}  // namespace

void RunBuilder(machine::Machine& machine, std::span<const Target> targets) {
  WriteLines(machine, kBanner);
  auto* copyBuffer = static_cast<std::uint8_t*>(machine.Allocate(kCopyBufferSize));
  if (copyBuffer == nullptr) machine.RunError(kHeapOverflow);
  bool created = true;
  if (machine.ParamCount() == 0) {
    WriteSyntax(machine, targets);
  } else {
    created = CreateFromParameters(machine, targets, copyBuffer);
  }
  machine.Free(copyBuffer);
  machine.Halt(created ? 0 : 1);
}
