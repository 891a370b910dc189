// The viewer's machine on DOS: keys through INT 16h, the millisecond clock and the frame wait, text
// mode and the video BIOS through INT 10h, window A at segment A000h.
#include "platform/dos/face/dos_machine.h"
#include "platform/dos/runtime/real_mode.h"
#include "platform/dos/runtime/start.h"

namespace dos {

namespace {

constexpr std::uint8_t kCtrlBreakExit = 255;
constexpr std::uint32_t kWindowA = 0xA0000;
// The BIOS data area: the keyboard buffer's head, tail and bounds (as every AT-class BIOS records
// them), offsets in segment 40h; each key is a word there, the character in its low byte.
constexpr std::uint32_t kBiosData = 0x400;
constexpr std::uint16_t kKeyHead = 0x1A;
constexpr std::uint16_t kKeyTail = 0x1C;
constexpr std::uint16_t kKeyStart = 0x80;
constexpr std::uint16_t kKeyEnd = 0x82;
// More than any keyboard buffer holds (the BIOS's own has 16 words), so a walk always ends.
constexpr unsigned kKeyBufferMaxWords = 128;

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

DosMachine::DosMachine() { StartMillisecondClock(); }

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
    TextMode();
    Halt(kCtrlBreakExit);
  }
  if (regs.al() == 0) {
    pendingScan_ = regs.ah();
    scanPending_ = true;
  }
  return regs.al();
}

// INT 16h shows only the first key; the buffer itself is read, so a digit typed before an Esc
// neither hides it nor is consumed, and the frame end reads every key in order.
bool DosMachine::KeyOrBreakWaiting(std::string_view characters) {
  if (dos_break_flag != 0) return true;
  const volatile std::uint16_t* bios = FromLinear<const volatile std::uint16_t>(kBiosData);
  std::uint16_t key = bios[kKeyHead / 2];
  for (unsigned left = kKeyBufferMaxWords; left != 0 && key != bios[kKeyTail / 2]; --left) {
    for (char c : characters) {
      if (c == static_cast<char>(bios[key / 2])) return true;
    }
    key = static_cast<std::uint16_t>(key + 2);
    if (key >= bios[kKeyEnd / 2]) key = bios[kKeyStart / 2];
  }
  return false;
}

void DosMachine::TextMode() {
  RealRegs regs;
  regs.eax = 0x0003;
  Bios(0x10, regs);
}

std::uint32_t DosMachine::MillisecondClock() { return dos_millisecond_count; }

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
