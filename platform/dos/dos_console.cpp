// The DOS machine's console, keyboard, clock and video: standard output through DOS, keys through
// INT 16h, the time of day through DOS, and the video BIOS with window A at segment A000h.
#include <cstring>

#include "platform/dos/dos_machine.h"
#include "platform/dos/runtime/real_mode.h"

namespace dos {

namespace {

constexpr std::uint8_t kCtrlBreakExit = 255;
constexpr std::uint32_t kWindowA = 0xA0000;

void Bios(std::uint8_t vector, RealRegs& regs) { dos_real_int(vector, &regs); }

// Drops the keys the BIOS holds (after a Ctrl-Break, the 0000h it stores).
void FlushKeys() {
  for (;;) {
    RealRegs regs;
    regs.eax = 0x0100;
    Bios(0x16, regs);
    if (regs.Zero()) return;
    regs.eax = 0x0000;
    Bios(0x16, regs);
  }
}

}  // namespace

void DosMachine::WriteLine(std::string_view text) {
  char line[FixedString::kCapacity + 2];
  const std::size_t length = text.size() < FixedString::kCapacity ? text.size() : FixedString::kCapacity;
  std::memcpy(line, text.data(), length);
  line[length] = '\r';
  line[length + 1] = '\n';
  RealRegs regs;
  regs.eax = 0x4000;
  regs.ebx = 1;
  regs.ecx = length + 2;
  regs.ds = SegmentOf(line);
  regs.edx = OffsetOf(line);
  Dos(regs);
}

bool DosMachine::KeyPressed() {
  if (scanPending_ || dos_break_flag != 0) return true;
  RealRegs regs;
  regs.eax = 0x0100;
  Bios(0x16, regs);
  return !regs.Zero();
}

std::uint8_t DosMachine::ReadKey() {
  if (scanPending_) {
    scanPending_ = false;
    return pendingScan_;
  }
  RealRegs regs;
  if (dos_break_flag == 0) {
    regs.eax = 0x0000;
    Bios(0x16, regs);
  }
  if (dos_break_flag != 0) {
    dos_break_flag = 0;
    FlushKeys();
    Halt(kCtrlBreakExit);
  }
  if (regs.al() == 0) {
    pendingScan_ = regs.ah();
    scanPending_ = true;
  }
  return regs.al();
}

void DosMachine::TextMode() {
  RealRegs regs;
  regs.eax = 0x0003;
  Bios(0x10, regs);
}

machine::TimeOfDay DosMachine::GetTime() {
  RealRegs regs;
  regs.eax = 0x2C00;
  Dos(regs);
  machine::TimeOfDay time;
  time.hours = static_cast<std::uint8_t>(regs.ecx >> 8);
  time.minutes = static_cast<std::uint8_t>(regs.ecx);
  time.seconds = static_cast<std::uint8_t>(regs.edx >> 8);
  time.hundredths = static_cast<std::uint8_t>(regs.edx);
  return time;
}

void DosMachine::Idle(std::int32_t) { dos_real_halt(); }

// The buffer is ES:DI for the VBE information calls and ES:DX for the colour table.
void DosMachine::VideoBios(machine::VideoRegs& video, std::uint8_t* buffer) {
  RealRegs regs;
  regs.eax = video.ax;
  regs.ebx = video.bx;
  regs.ecx = video.cx;
  regs.edx = video.dx;
  if (buffer != nullptr) {
    regs.es = SegmentOf(buffer);
    regs.edi = OffsetOf(buffer);
    if (video.ax == 0x1012) regs.edx = regs.edi;
  }
  Bios(0x10, regs);
  video.ax = regs.ax();
  video.bx = regs.bx();
  video.cx = regs.cx();
  video.dx = regs.dx();
}

std::uint8_t* DosMachine::WindowA() { return FromLinear(kWindowA); }

}  // namespace dos
