// The DOS machine's program side: parameters from the PSP, the environment, the own file, DOS
// version and country, conventional memory and the termination sequence.
#include "platform/dos/dos_machine.h"

#include <cstring>

#include "common/hex.h"
#include "common/little_endian.h"
#include "platform/dos/runtime/real_mode.h"
#include "platform/dos/runtime/start.h"

namespace dos {

namespace {

constexpr std::uint32_t kCommandTail = 0x80;
constexpr std::uint32_t kEnvironmentSegment = 0x2C;
constexpr std::uint32_t kEnvironmentLimit = 32768;
// The highest linear address real mode reaches (FFFF:FFFF).
constexpr std::uint32_t kRealModeEnd = 0x10FFF0;

const std::uint8_t* Psp() { return FromLinear(static_cast<std::uint32_t>(dos_psp_segment) * 16); }

bool IsSeparator(std::uint8_t c) { return c <= ' '; }

// The command tail: its length byte, then the characters.
std::string_view CommandTail() {
  const std::uint8_t* tail = Psp() + kCommandTail;
  const std::uint8_t length = tail[0] > 127 ? 127 : tail[0];
  return {reinterpret_cast<const char*>(tail + 1), length};
}

// The parameter `index` (1-based) of the command tail; empty past the last.
std::string_view TailParameter(std::uint16_t index) {
  const std::string_view tail = CommandTail();
  std::size_t at = 0;
  for (std::uint16_t found = 0;;) {
    while (at < tail.size() && IsSeparator(static_cast<std::uint8_t>(tail[at]))) ++at;
    if (at == tail.size()) return {};
    const std::size_t start = at;
    while (at < tail.size() && !IsSeparator(static_cast<std::uint8_t>(tail[at]))) ++at;
    if (++found == index) return {tail.data() + start, at - start};
  }
}

[[noreturn]] void OnProcessorFault(std::uint32_t vector, std::uint32_t address);
DosMachine* faultMachine = nullptr;

void OnProcessorFault(std::uint32_t vector, std::uint32_t address) {
  constexpr std::uint8_t kDivisionByZero = 200;
  constexpr std::uint8_t kProtectionFault = 216;
  faultMachine->RunErrorAt(vector == 0 ? kDivisionByZero : kProtectionFault, address);
}

}  // namespace

DosMachine::DosMachine() {
  faultMachine = this;
  SetFaultHandler(OnProcessorFault);
}

std::uint16_t DosMachine::ParamCount() {
  std::uint16_t count = 0;
  while (!TailParameter(count + 1).empty()) ++count;
  return count;
}

FixedString DosMachine::ParamStr(std::uint16_t index) {
  if (index == 0) return OwnFileName();
  return FixedString(TailParameter(index));
}

const char* DosMachine::Environment() const {
  const std::uint16_t segment = LoadU16(Psp() + kEnvironmentSegment);
  return FromLinear<const char>(static_cast<std::uint32_t>(segment) * 16);
}

// The environment is a run of "NAME=value" strings ended by an empty one, in at most 32 KiB.
// (It lies below the image, where pointers are near 2^32: the scan counts bytes, it compares
// no pointers.)
const char* DosMachine::EnvironmentEnd() const {
  const char* const environment = Environment();
  std::uint32_t at = 0;
  while (at < kEnvironmentLimit && environment[at] != '\0') at += std::strlen(environment + at) + 1;
  return at < kEnvironmentLimit ? environment + at + 1 : nullptr;
}

bool DosMachine::GetEnv(std::string_view name, FixedString& value) {
  const char* end = EnvironmentEnd();
  if (end == nullptr) return false;
  for (const char* at = Environment(); *at != '\0'; at += std::strlen(at) + 1) {
    const std::string_view entry(at);
    if (entry.size() > name.size() && entry[name.size()] == '=' && entry.starts_with(name)) {
      value = FixedString(std::string_view(at + name.size() + 1));
      return true;
    }
  }
  return false;
}

// DOS 3 and later put a word count (1) and the program's full path behind the environment.
// Earlier systems leave only the command interpreter's CMDLINE variable, which holds the whole
// command line as typed.
FixedString DosMachine::OwnFileName() {
  const char* end = EnvironmentEnd();
  if (end != nullptr && DosVersionMajor() >= 3 && LoadU16(reinterpret_cast<const std::uint8_t*>(end)) >= 1 &&
      end[2] != '\0') {
    return FixedString(std::string_view(end + 2));
  }
  FixedString line;
  if (!GetEnv("CMDLINE", line)) return {};
  FixedString name;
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

std::uint8_t DosMachine::DosVersionMajor() {
  RealRegs regs;
  regs.eax = 0x3000;
  Dos(regs);
  return regs.al();
}

bool DosMachine::GetCountryInfo(std::uint8_t (&info)[34]) {
  RealRegs regs;
  regs.eax = 0x3800;
  regs.ds = SegmentOf(info);
  regs.edx = OffsetOf(info);
  Dos(regs);
  return !regs.Carry();
}

std::uint8_t DosMachine::CallCaseMap(std::uint32_t routine, std::uint8_t character) {
  RealRegs regs;
  regs.eax = character;
  dos_real_far_call(routine, &regs);
  return regs.al();
}

// Blocks of conventional memory from DOS, so every buffer is addressable in real mode.
void* DosMachine::Allocate(std::uint32_t bytes) {
  if (bytes > 0xFFFF0) return nullptr;
  RealRegs regs;
  regs.eax = 0x4800;
  regs.ebx = (bytes + 15) / 16;
  Dos(regs);
  if (regs.Carry()) return nullptr;
  return FromLinear(static_cast<std::uint32_t>(regs.ax()) * 16);
}

void DosMachine::Free(void* block) {
  const std::uint32_t linear = LinearAddress(block);
  RealRegs regs;
  regs.eax = 0x4900;
  regs.es = static_cast<std::uint16_t>(linear >> 4);
  if ((linear & 15) == 0 && linear < kRealModeEnd) Dos(regs);
  if ((linear & 15) != 0 || linear >= kRealModeEnd || regs.Carry()) RunError(204);
}

std::uint32_t DosMachine::FarAddress(const void* pointer) { return FarFromLinear(LinearAddress(pointer)); }

const std::uint8_t* DosMachine::ResolveFar(std::uint32_t farPointer, std::uint32_t bytes) {
  const std::uint32_t linear = LinearFromFar(farPointer);
  if (bytes > kRealModeEnd - linear) return nullptr;
  return FromLinear<const std::uint8_t>(linear);
}

void DosMachine::InstallExitHandler(machine::ExitHandler handler, void* context) {
  handler_ = handler;
  handlerContext_ = context;
}

void DosMachine::EndProgram(std::uint8_t exitCode) {
  exitCode_ = exitCode;
  hasLocation_ = false;
  location_ = {};
  Terminate();
}

// The location is the return address, an offset in the image (linked at 0), split into two words.
void DosMachine::RaiseRunError(std::uint8_t code) {
  RunErrorAt(code, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(__builtin_return_address(0))));
}

void DosMachine::RunErrorAt(std::uint8_t code, std::uint32_t imageOffset) {
  exitCode_ = code;
  hasLocation_ = true;
  location_ = {static_cast<std::uint16_t>(imageOffset >> 16),
               static_cast<std::uint16_t>(imageOffset & 0xFFFF)};
  Terminate();
}

// The handler runs once, uninstalled first, with the file error state cleared; a Halt inside it
// runs this sequence again without a handler. A location still present afterwards gets the
// run-time's default report.
void DosMachine::Terminate() {
  if (handler_ != nullptr) {
    const machine::ExitHandler handler = handler_;
    void* const context = handlerContext_;
    errorState_ = false;
    handler_ = nullptr;
    handlerContext_ = nullptr;
    handler(context);
  }
  if (hasLocation_) {
    FixedString line("Runtime error ");
    line.Append(static_cast<char>('0' + exitCode_ / 100))
        .Append(static_cast<char>('0' + exitCode_ / 10 % 10))
        .Append(static_cast<char>('0' + exitCode_ % 10));
    line.Append(" at ")
        .Append(HexWord(location_.segment))
        .Append(":")
        .Append(HexWord(location_.offset))
        .Append(".");
    WriteLine(line);
  }
  Exit(exitCode_);
}

}  // namespace dos
