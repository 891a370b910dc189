// The viewer's machine on DOS: environment, own file, far addresses.
#include "platform/dos/face/dos_machine.h"

#include "platform/dos/face/environment.h"
#include "platform/dos/runtime/real_mode.h"

namespace dos {

namespace {

bool IsSeparator(std::uint8_t c) { return c <= ' '; }

}  // namespace

bool DosMachine::GetEnv(std::string_view name, FixedString& value) { return FindVariable(name, value); }

// DOS 3 and later store the program's full path. Earlier systems leave only the command
// interpreter's CMDLINE variable, which holds the whole command line as typed.
std::string_view DosMachine::OwnFileName() {
  const std::string_view path = ProgramPath();
  if (!path.empty()) return path;
  FixedString line;
  if (!GetEnv("CMDLINE", line)) return {};
  FixedString& name = commandName_;
  name = {};
  bool hasExtension = false;
  for (std::uint16_t i = 0; i < line.Length() && !IsSeparator(static_cast<std::uint8_t>(line[i])); ++i) {
    char c = line[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '.') hasExtension = true;
    if (c == '\\') hasExtension = false;
    name.Append(c);
  }
  if (!hasExtension) name.Append(".EXE");
  return name;
}

// The program's image and the PSP's environment lie in conventional memory: both reach DOS as
// they are.
void DosMachine::WriteText(std::string_view text) {
  WriteStdout(text.data(), static_cast<std::uint32_t>(text.size()));
}

std::uint32_t DosMachine::FarAddress(const void* pointer) { return FarFromLinear(LinearAddress(pointer)); }

const std::uint8_t* DosMachine::ResolveFar(std::uint32_t farPointer, std::uint32_t bytes) {
  const std::uint32_t linear = LinearFromFar(farPointer);
  if (bytes > kRealModeEnd - linear) return nullptr;
  return FromLinear<const std::uint8_t>(linear);
}

}  // namespace dos
