// The builder's file operations on DOS.
#include "platform/dos/face/dos_builder.h"

#include "platform/dos/face/environment.h"
#include "platform/dos/runtime/real_mode.h"

namespace dos {

machine::FileHandle DosBuilder::CreateNewExecutable(std::string_view name) { return CreateFile(name, 0x5B); }

bool DosBuilder::Rename(std::string_view from, std::string_view to) {
  const AsciizName oldName(from);
  const AsciizName newName(to);
  if (!oldName.fits || !newName.fits) return false;
  RealRegs regs;
  regs.eax = 0x5600;
  regs.es = SegmentOf(newName.text);
  regs.edi = OffsetOf(newName.text);
  DosWithName(regs, oldName);
  if (regs.Carry()) Fail(regs.ax());
  return !regs.Carry();
}

bool DosBuilder::Erase(std::string_view name) {
  const AsciizName path(name);
  if (!path.fits) return false;
  RealRegs regs;
  regs.eax = 0x4100;
  DosWithName(regs, path);
  if (regs.Carry()) Fail(regs.ax());
  return !regs.Carry();
}

bool DosBuilder::SameFile(std::string_view a, std::string_view b) {
  const AsciizName first(a);
  const AsciizName second(b);
  if (!first.fits || !second.fits) return false;
  char canonical[2][128];
  const AsciizName* names[2] = {&first, &second};
  for (int i = 0; i < 2; ++i) {
    RealRegs regs;
    regs.eax = 0x4300;
    DosWithName(regs, *names[i]);
    if (regs.Carry()) return false;
    regs.eax = 0x6000;
    regs.ds = SegmentOf(names[i]->text);
    regs.esi = OffsetOf(names[i]->text);
    regs.es = SegmentOf(canonical[i]);
    regs.edi = OffsetOf(canonical[i]);
    Dos(regs);
    if (regs.Carry()) return false;
  }
  return std::string_view(canonical[0]) == std::string_view(canonical[1]);
}

bool DosBuilder::IsDirectory(std::string_view name) {
  const AsciizName path(name);
  if (!path.fits) return false;
  RealRegs regs;
  regs.eax = 0x4300;
  DosWithName(regs, path);
  return !regs.Carry() && (regs.cx() & 0x10) != 0;
}

// The full path DOS 3+ stores behind the environment.
FixedString DosBuilder::ProgramName() { return FixedString(ProgramPath()); }

}  // namespace dos
