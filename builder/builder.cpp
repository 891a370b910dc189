// The builder's main sequence: banner, copy buffer, syntax text or naming and assembly, program end.
#include "builder/builder.h"

#include <string_view>

#include "builder/assembly.h"
#include "builder/console_line.h"
#include "builder/naming.h"
#include "builder/targets.h"
#include "common/case_map.h"

namespace {

constexpr std::uint32_t kCopyBufferSize = 65534;

constexpr std::string_view kBanner = "ANIPAK (Varnok's Self-Viewing Flic Builder)  Rel 1.0  (03/29/94)";

constexpr std::string_view kSyntax[] = {
    "Syntax: ANIPAK flic-filename [exec-filename]",
    "",
    "If you don't specify an exec-filename, one will be selected for you.",
    "",
};

void WriteLines(machine::Services& machine, std::span<const std::string_view> lines) {
  for (std::string_view line : lines) machine.WriteLine(line);
}

// The banner's three lines, the face's maker's notice second.
void WriteBanner(machine::BuilderMachine& builder) {
  builder.services.WriteLine(kBanner);
  builder.services.WriteLine(builder.files.Rules().notice);
  builder.services.WriteLine("");
}

// A parameter of 255 characters may have been cut by the 255-character strings of the core; it is refused
// rather than used under a name the user did not give.
bool RefuseLongParameter(machine::Services& machine, const FixedString& parameter) {
  if (parameter.Length() < FixedString::kCapacity) return false;
  (ConsoleLine() << "Error: file name of 255 or more characters: " << parameter << "...").WriteTo(machine);
  return true;
}

bool RefuseLongOutputName(machine::Services& machine, const FixedString& outputName,
                          const FixedString& requested) {
  if (outputName.Length() < FixedString::kCapacity) return false;
  (ConsoleLine() << "Error: the output file name for " << requested << " would have 255 or more characters")
      .WriteTo(machine);
  return true;
}

constexpr std::string_view kTargetOption = "--target=";

// The name after "--target=" in a parameter that starts with it.
std::string_view TargetName(const FixedString& option) {
  std::string_view name = option.View();
  name.remove_prefix(kTargetOption.size());
  return name;
}

// The parameters besides a leading --target= option, which picks the kind of program written.
struct BuilderRequest {
  const StubTarget* target = nullptr;  // null: the option named no target this builder carries
  std::uint16_t first = 1;             // index of the FLIC file's name
};

BuilderRequest ReadRequest(machine::Services& machine, std::span<const StubTarget> targets) {
  BuilderRequest request{&targets[0], 1};
  const FixedString option = machine.ParamStr(1);
  if (option.View().starts_with(kTargetOption)) {
    request.target = FindTarget(targets, TargetName(option));
    request.first = 2;
  }
  return request;
}

bool CreateFromParameters(machine::BuilderMachine& builder, const BuilderRequest& request,
                          std::uint8_t* copyBuffer) {
  machine::Services& machine = builder.services;
  const CaseMap caseMap = SetUpCaseMap(machine);
  const FixedString flicName = machine.ParamStr(request.first);
  const std::uint16_t second = request.first + 1;
  const FixedString requested = machine.ParamCount() >= second ? machine.ParamStr(second) : flicName;
  if (RefuseLongParameter(machine, flicName) || RefuseLongParameter(machine, requested)) return false;
  const FixedString outputName =
      OutputName(machine, caseMap, builder.files.Rules(), requested, request.target->extension);
  if (RefuseLongOutputName(machine, outputName, requested)) return false;
  (ConsoleLine() << "Creating " << outputName << "...").WriteTo(machine);
  machine.WriteLine("");
  return AssembleSelfViewingFile(builder, ViewerOf(*request.target), request.target->packing, flicName,
                                 outputName, copyBuffer, kCopyBufferSize);
}

}  // namespace

void RunBuilder(machine::BuilderMachine builder, std::span<const StubTarget> targets) {
  machine::Services& machine = builder.services;
  WriteBanner(builder);
  auto* copyBuffer = static_cast<std::uint8_t*>(machine::AllocateOrFail(machine, kCopyBufferSize));
  bool created = true;
  const BuilderRequest request = ReadRequest(machine, targets);
  if (request.target == nullptr) {
    (ConsoleLine() << "Error: unknown target " << TargetName(machine.ParamStr(1)) << "; "
                   << TargetsLine(targets))
        .WriteTo(machine);
    created = false;
  } else if (machine.ParamCount() < request.first) {
    WriteLines(machine, kSyntax);
    WriteLines(machine, builder.files.Rules().syntaxNotes);
    if (targets.size() > 1) machine.WriteLine(TargetsLine(targets));
  } else {
    created = CreateFromParameters(builder, request, copyBuffer);
  }
  machine.Free(copyBuffer);
  machine.Halt(created ? 0 : 1);
}
