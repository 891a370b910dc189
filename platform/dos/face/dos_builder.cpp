// The builder's file operations on DOS.
#include "platform/dos/face/dos_builder.h"

#include <cstring>

#include "platform/dos/face/environment.h"
#include "platform/dos/runtime/real_mode.h"

namespace dos {

namespace {

constexpr machine::BuilderRules kDosRules = {"\\", true, "An ANIPAK project release.", {}};

constexpr std::uint16_t kFileNotFound = 0x02;

// Length of the directory part DOS sees: up to and including the last "\", "/" or drive colon.
std::size_t DosDirectoryLength(std::string_view name) {
  for (std::size_t i = name.size(); i > 0; --i) {
    if (name[i - 1] == '\\' || name[i - 1] == '/' || name[i - 1] == ':') return i;
  }
  return 0;
}

// INT 21h 41h: 0, or the DOS error code.
std::uint16_t EraseFile(const AsciizName& name) {
  RealRegs regs;
  regs.eax = 0x4100;
  DosWithName(regs, name);
  return regs.Carry() ? regs.ax() : 0;
}

}  // namespace

const machine::BuilderRules& DosBuilder::Rules() { return kDosRules; }

// DOS marks no file as a program.
machine::TemporaryFile DosBuilder::CreateTemporaryBeside(const FixedString& name, bool) {
  // The directory, ending in "\" (".\" for the current one: an empty path means the root to some
  // DOS versions), then room for the 12 characters and NUL that DOS appends.
  constexpr std::size_t kAppended = 13;
  const std::string_view whole = name.View();
  const std::string_view directory = whole.substr(0, DosDirectoryLength(whole));
  char path[128];
  if (directory.size() + 2 + kAppended > sizeof path) return {};
  std::memcpy(path, directory.data(), directory.size());
  std::size_t length = directory.size();
  if (length == 0 || path[length - 1] == ':') {
    path[length++] = '.';
    path[length++] = '\\';
  }
  path[length] = '\0';
  RealRegs regs;
  regs.eax = 0x5A00;
  regs.ecx = 0;  // normal attributes
  regs.ds = SegmentOf(path);
  regs.edx = OffsetOf(path);
  Dos(regs);
  if (regs.Carry()) {
    Fail(regs.ax());
    return {FixedString(std::string_view(path, length)), machine::kNoFile, true};
  }
  return {FixedString(std::string_view(path)), regs.ax(), false};
}

bool DosBuilder::Replace(std::string_view output, std::string_view temporary) {
  const AsciizName oldName(temporary);
  const AsciizName newName(output);
  if (!oldName.fits || !newName.fits) return false;
  const std::uint16_t erased = EraseFile(newName);
  if (erased != 0 && erased != kFileNotFound) {
    Fail(erased);
    return false;
  }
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
  const std::uint16_t error = EraseFile(path);
  if (error != 0) Fail(error);
  return error == 0;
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
