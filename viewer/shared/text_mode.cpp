#include "viewer/shared/text_mode.h"

namespace {
constexpr std::uint16_t kGetVideoMode = 0x0F00;
constexpr std::uint16_t kTextMode = 3;
// Bit 7 of the reported mode says the mode was set without clearing the screen.
constexpr std::uint16_t kModeBits = 0x7F;
}  // namespace

void RestoreTextMode(machine::Machine& machine) {
  machine::VideoRegs regs;
  regs.ax = kGetVideoMode;
  machine.VideoBios(regs, nullptr);
  if ((regs.ax & kModeBits) != kTextMode) machine.TextMode();
}
