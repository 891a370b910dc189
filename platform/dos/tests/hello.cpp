// The smallest program on the DOS runtime: a line through DOS, a static constructor and an exit
// code, so a test can tell that each of them works; its second line names the BIOS video mode,
// so a test can tell which mode a program before it left.
#include <cstring>

#include "platform/dos/runtime/real_mode.h"
#include "platform/dos/runtime/start.h"

namespace {

struct Greeting {
  char text[32];
  Greeting() { std::memcpy(text, "Hello from protected mode.", 27); }
} greeting;

void WriteLine(const char* text) {
  char line[64];
  const std::size_t length = std::strlen(text);
  std::memcpy(line, text, length);
  line[length] = '\r';
  line[length + 1] = '\n';
  dos::RealRegs regs;
  regs.eax = 0x4000;
  regs.ebx = 1;
  regs.ecx = length + 2;
  regs.ds = dos::SegmentOf(line);
  regs.edx = dos::OffsetOf(line);
  dos::Dos(regs);
}

}  // namespace

int DosMain() {
  WriteLine(greeting.text);
  dos::RealRegs regs;
  regs.eax = 0x0F00;  // current video mode in AL
  dos_real_int(0x10, &regs);
  char line[] = "video mode=00";
  constexpr char kDigits[] = "0123456789ABCDEF";
  line[11] = kDigits[regs.al() >> 4];
  line[12] = kDigits[regs.al() & 15];
  WriteLine(line);
  return 7;
}
