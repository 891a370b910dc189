// The smallest program on the DOS runtime: a line through DOS, a static constructor and an exit
// code, so a test can tell that each of them works.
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
  return 7;
}
