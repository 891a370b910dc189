// Moving window A to the current bank.
#include "viewer/display/banking.h"

void SetBank(ViewerContext& ctx) {
  DisplayState& d = ctx.display;
  d.LastBank = d.CurrentBank;
  d.WindowPosition = static_cast<std::uint16_t>(std::uint32_t{d.GranulesPerBank} * d.CurrentBank);
  machine::VideoRegs regs;
  regs.ax = 0x4F05;
  regs.bx = 0x0000;  // BH = 0 set, BL = 0 window A
  regs.dx = d.WindowPosition;
  ctx.machine.VideoBios(regs, nullptr);
  d.Window = ctx.machine.WindowA();
}
