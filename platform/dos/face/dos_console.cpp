// The viewer's machine on DOS: keys through INT 16h, the frame wait, text mode and the video BIOS
// through INT 10h, window A at segment A000h.
#include "platform/dos/face/dos_machine.h"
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
