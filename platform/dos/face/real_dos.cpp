// The real DOS services of every program: parameters, version and country, memory, standard
// output, the clock and the program end (with processor exceptions as run-time errors).
#include "platform/dos/face/real_dos.h"

#include <cstring>

#include "machine/host_backend.h"
#include "machine/machine.h"
#include "platform/dos/runtime/real_mode.h"
#include "platform/dos/runtime/start.h"

namespace dos {

namespace {

// Offset of the command tail within the PSP.
constexpr std::uint32_t kCommandTail = 0x80;

// Control characters count as blanks too, so a tab or a carriage return also ends a parameter. The
// unsigned argument keeps characters from 80h up from comparing as negative.
bool IsSeparator(std::uint8_t c) { return c <= ' '; }

// The command tail: its length byte, then the characters.
std::string_view CommandTail() {
  const std::uint8_t* tail = Psp() + kCommandTail;
  // The tail area is 128 bytes, one of them the length, so a larger length byte must not carry the
  // view past the PSP's end.
  const std::uint8_t length = tail[0] > 127 ? 127 : tail[0];
  return {reinterpret_cast<const char*>(tail + 1), length};
}

// The parameter `index` (1-based) of the command tail: a run of characters above blank; empty
// past the last.
std::string_view TailParameter(std::uint16_t index) {
  const std::string_view tail = CommandTail();
  std::size_t at = 0;
  // With the tail " A  BC" and index 2, the first round stops behind "A" with found at 1, and the
  // second starts at offset 4 and returns "BC". Index 0 matches no round and ends as empty.
  for (std::uint16_t found = 0;;) {
    while (at < tail.size() && IsSeparator(static_cast<std::uint8_t>(tail[at]))) ++at;
    if (at == tail.size()) return {};
    const std::size_t start = at;
    while (at < tail.size() && !IsSeparator(static_cast<std::uint8_t>(tail[at]))) ++at;
    if (++found == index) return {tail.data() + start, at - start};
  }
}

// A processor exception becomes the run-time error of the one machine of the program.
template <class Interface>
RealDos<Interface>* faultMachine = nullptr;

// The handler gets no object, so it reaches the machine through the pointer kept for the same
// Interface.
template <class Interface>
void OnProcessorFault(std::uint32_t vector, std::uint32_t address) {
  constexpr std::uint8_t kDivisionByZero = 200;
  constexpr std::uint8_t kProtectionFault = 216;
  // Vector 0 is the divide error; any other vector is reported as 216. The address is split into
  // high and low words: 12345h becomes {1, 2345h}.
  faultMachine<Interface>->RunErrorAt(
      vector == 0 ? kDivisionByZero : kProtectionFault,
      {static_cast<std::uint16_t>(address >> 16), static_cast<std::uint16_t>(address & 0xFFFF)});
}

}  // namespace

template <class Interface>
RealDos<Interface>::RealDos() {
  // Set before the handler is installed, so that a fault never meets a null pointer.
  faultMachine<Interface> = this;
  SetFaultHandler(OnProcessorFault<Interface>);
}

template <class Interface>
std::uint16_t RealDos<Interface>::ParamCount() {
  // Each round scans the tail afresh; 127 characters hold at most 64 parameters, so the count
  // stays small.
  std::uint16_t count = 0;
  while (!TailParameter(count + 1).empty()) ++count;
  return count;
}

template <class Interface>
FixedString RealDos<Interface>::ParamStr(std::uint16_t index) {
  if (index == 0) return ProgramName();
  return FixedString(TailParameter(index));
}

template <class Interface>
std::string_view RealDos<Interface>::ParamText(std::uint16_t index) {
  // The view points into the PSP itself, without a copy; unlike ParamStr, index 0 gives no program
  // name here.
  return index == 0 ? std::string_view() : TailParameter(index);
}

template <class Interface>
std::uint8_t RealDos<Interface>::DosVersionMajor() {
  RealRegs regs;
  regs.eax = 0x3000;
  Dos(regs);
  return regs.al();
}

template <class Interface>
bool RealDos<Interface>::GetCountryInfo(std::uint8_t (&info)[34]) {
  RealRegs regs;
  regs.eax = 0x3800;
  // DOS fills the block at DS:DX; on carry its contents are not to be used.
  regs.ds = SegmentOf(info);
  regs.edx = OffsetOf(info);
  Dos(regs);
  return !regs.Carry();
}

template <class Interface>
std::uint8_t RealDos<Interface>::CallCaseMap(std::uint32_t routine, std::uint8_t character) {
  RealRegs regs;
  // The routine takes the character in AL and returns the mapped one there.
  regs.eax = character;
  dos_real_far_call(routine, &regs);
  return regs.al();
}

template <class Interface>
void* RealDos<Interface>::Allocate(std::uint32_t bytes) {
  // FFFF0h bytes are FFFFh paragraphs, the most that BX can ask for.
  if (bytes > 0xFFFF0) return nullptr;
  RealRegs regs;
  regs.eax = 0x4800;
  // Rounded up to whole paragraphs: 100 bytes give 115 / 16 = 7, which is 112 bytes.
  regs.ebx = (bytes + 15) / 16;
  Dos(regs);
  if (regs.Carry()) return nullptr;
  return FromLinear(static_cast<std::uint32_t>(regs.ax()) * 16);
}

// A pointer DOS never handed out is run-time error 204.
template <class Interface>
void RealDos<Interface>::Free(void* block) {
  const std::uint32_t linear = LinearAddress(block);
  // Only a paragraph boundary in real-mode reach can be a block's start; the shift below would
  // otherwise drop bits and could name another block.
  const bool paragraph = (linear & 15) == 0 && linear < kRealModeEnd;
  RealRegs regs;
  regs.eax = 0x4900;
  regs.es = static_cast<std::uint16_t>(linear >> 4);
  if (paragraph) Dos(regs);
  if (!paragraph || regs.Carry()) this->RunError(machine::kInvalidPointer);
}

template <class Interface>
void RealDos<Interface>::WriteLine(std::string_view text) {
  // Two bytes beyond the capacity leave room for CR and LF; longer text is cut, and the line goes
  // out in one DOS call.
  char line[FixedString::kCapacity + 2];
  const std::size_t length = text.size() < FixedString::kCapacity ? text.size() : FixedString::kCapacity;
  std::memcpy(line, text.data(), length);
  line[length] = '\r';
  line[length + 1] = '\n';
  WriteStdout(line, length + 2);
}

template <class Interface>
void RealDos<Interface>::WriteStdout(const char* text, std::uint32_t length) {
  RealRegs regs;
  regs.eax = 0x4000;
  regs.ebx = 1;
  // DOS reads the count from CX, so one call can write at most 65535 bytes.
  regs.ecx = length;
  regs.ds = SegmentOf(text);
  regs.edx = OffsetOf(text);
  Dos(regs);
}

template <class Interface>
machine::TimeOfDay RealDos<Interface>::GetTime() {
  RealRegs regs;
  regs.eax = 0x2C00;
  Dos(regs);
  machine::TimeOfDay time;
  // Hours and minutes come in CH and CL, seconds and hundredths in DH and DL: CX = 0D2Dh is 13:45.
  time.hours = static_cast<std::uint8_t>(regs.ecx >> 8);
  time.minutes = static_cast<std::uint8_t>(regs.ecx);
  time.seconds = static_cast<std::uint8_t>(regs.edx >> 8);
  time.hundredths = static_cast<std::uint8_t>(regs.edx);
  return time;
}

template <class Interface>
void RealDos<Interface>::EndProgram(std::uint8_t exitCode) {
  termination_.SetExit(exitCode);
  Terminate();
}

template <class Interface>
void RealDos<Interface>::RaiseRunError(std::uint8_t code) {
  // The return address must be taken here, in a function with its own frame; inlined, it would
  // name the caller's caller.
  RunErrorAt(code, machine::Termination::LocationOf(__builtin_return_address(0)));
}

template <class Interface>
void RealDos<Interface>::RunErrorAt(std::uint8_t code, machine::ErrorLocation location) {
  termination_.SetRunError(code, location);
  Terminate();
}

// DOS closes the program's files and frees its memory when it ends.
template <class Interface>
void RealDos<Interface>::Terminate() {
  termination_.Run(*this);
  // The exit code is read only after Run has finished, so the value it leaves is the one DOS
  // receives.
  Exit(termination_.ExitCode());
}

// The member definitions are visible only here, so a further Interface needs its own instantiation
// line to link.
template class RealDos<machine::Machine>;
template class RealDos<machine::Services>;

}  // namespace dos

// Run-time error locations count from the image's first byte, which is address 0.
std::uintptr_t machine::host::ImageBase() { return 0; }
