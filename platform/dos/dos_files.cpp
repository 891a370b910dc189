// The DOS machine's files: DOS handles through INT 21h, record size 1, with the sticky file error
// state. Transfers go in pieces of at most 32 KiB, so no piece wraps its real-mode segment.
#include <cstring>

#include "platform/dos/dos_machine.h"
#include "platform/dos/runtime/real_mode.h"

namespace dos {

namespace {

// A piece of this size also fits the 16-bit byte counts that DOS takes in CX and returns in AX.
constexpr std::uint32_t kPiece = 0x8000;
constexpr std::uint16_t kInvalidData = 0x0D;
constexpr std::uint16_t kDiskFull = 0x27;

// An ASCIIZ copy of a file name, for DS:DX.
struct AsciizName {
  // Holds at most 255 characters plus the NUL. When `fits` ends up false the text must not go to
  // DOS, so every user tests it before the call.
  explicit AsciizName(std::string_view name) {
    fits = name.size() < sizeof text;
    if (!fits) return;
    std::memcpy(text, name.data(), name.size());
    text[name.size()] = '\0';
    fits = std::strlen(text) == name.size();  // a NUL inside would cut the name short
  }
  char text[256];
  bool fits = false;
};

// INT 21h with DS:DX at `name`.
void DosWithName(RealRegs& regs, const AsciizName& name) {
  regs.ds = SegmentOf(name.text);
  regs.edx = OffsetOf(name.text);
  Dos(regs);
}

// INT 21h 42h: moves the file pointer (AL = origin) and returns the new position (-1 on failure).
std::int32_t MovePointer(machine::FileHandle file, std::uint8_t origin, std::int32_t distance) {
  RealRegs regs;
  regs.eax = 0x4200 | origin;
  regs.ebx = static_cast<std::uint32_t>(file);
  // The distance goes in as CX:DX: 0x00012345 becomes CX = 0001h and DX = 2345h.
  regs.ecx = static_cast<std::uint32_t>(distance) >> 16;
  regs.edx = static_cast<std::uint32_t>(distance) & 0xFFFF;
  Dos(regs);
  if (regs.Carry()) return -1;
  // The new position is DX:AX. One of 2 GiB or more comes out negative, which callers treat like a
  // failure.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(regs.dx()) << 16 | regs.ax());
}

// The texts of the DOS error codes a file operation returns.
struct ErrorText {
  std::uint16_t code;
  const char* text;
};
constexpr ErrorText kErrorTexts[] = {
    {0x00, "Fewer bytes transferred than requested"},
    {0x02, "File not found"},
    {0x03, "Path not found"},
    {0x04, "Too many open files"},
    {0x05, "Access denied"},
    {0x06, "Invalid handle"},
    {0x0D, "Invalid data"},
    {0x0F, "Invalid drive"},
    {0x11, "Not the same device"},
    {0x13, "Disk is write-protected"},
    {0x15, "Drive not ready"},
    {0x1D, "Write fault"},
    {0x1E, "Read fault"},
    {0x20, "Sharing violation"},
    {0x27, "Disk full"},
    {0x50, "File exists"},
};

}  // namespace

// Each failure replaces the code, so the text describes the latest one. The file operations don't
// test the flag: after a failure, later calls still go to DOS.
void DosMachine::Fail(std::uint16_t dosError) {
  errorState_ = true;
  lastError_ = dosError;
}

FixedString DosMachine::LastFileErrorText() {
  for (const ErrorText& entry : kErrorTexts) {
    if (entry.code == lastError_) return FixedString(entry.text);
  }
  // A code outside the table is shown as a number: 0x12 gives "DOS error 18".
  FixedString text("DOS error ");
  text.AppendDecimal(lastError_);
  return text;
}

machine::FileHandle DosMachine::OpenRead(std::string_view name) {
  const AsciizName path(name);
  if (!path.fits) {
    // A name that cannot be passed on whole is reported as "Path not found" without asking DOS.
    Fail(0x03);
    return machine::kNoFile;
  }
  RealRegs regs;
  regs.eax = 0x3D00;
  DosWithName(regs, path);
  if (regs.Carry()) {
    Fail(regs.ax());
    return machine::kNoFile;
  }
  return regs.ax();
}

machine::FileHandle DosMachine::Create(std::string_view name, bool) {
  const AsciizName path(name);
  if (!path.fits) {
    Fail(0x03);
    return machine::kNoFile;
  }
  RealRegs regs;
  // Function 3Ch cuts an existing file of that name to zero length.
  regs.eax = 0x3C00;
  DosWithName(regs, path);
  if (regs.Carry()) {
    Fail(regs.ax());
    return machine::kNoFile;
  }
  return regs.ax();
}

void DosMachine::Read(machine::FileHandle file, void* destination, std::uint32_t count,
                      std::uint32_t* delivered) {
  // Set before the first return, so the caller reads 0 even when there is no open file.
  if (delivered != nullptr) *delivered = 0;
  // The failed open or create that gave kNoFile has already recorded its error, so nothing is
  // added here.
  if (file == machine::kNoFile) return;
  auto* out = static_cast<std::uint8_t*>(destination);
  std::uint32_t done = 0;
  bool failed = false;
  while (done < count) {
    // A count of 70000 goes as pieces of 32768, 32768 and 4464 bytes.
    const std::uint32_t piece = count - done < kPiece ? count - done : kPiece;
    RealRegs regs;
    regs.eax = 0x3F00;
    regs.ebx = static_cast<std::uint32_t>(file);
    regs.ecx = piece;
    regs.ds = SegmentOf(out + done);
    regs.edx = OffsetOf(out + done);
    Dos(regs);
    if (regs.Carry()) {
      Fail(regs.ax());
      failed = true;
      break;
    }
    done += regs.ax();
    // DOS delivers fewer bytes than asked without setting carry at the end of the file, so another
    // call would bring nothing.
    if (regs.ax() < piece) break;
  }
  // A short read is an error only for a caller that passes no `delivered`; the others see the
  // count. `failed` keeps code 0 from replacing the code DOS gave.
  if (done < count && delivered == nullptr && !failed) Fail(0);
  if (delivered != nullptr) *delivered = done;
}

void DosMachine::Write(machine::FileHandle file, const void* source, std::uint32_t count,
                       std::uint32_t* written) {
  if (written != nullptr) *written = 0;
  if (file == machine::kNoFile) return;
  const auto* in = static_cast<const std::uint8_t*>(source);
  std::uint32_t done = 0;
  // A write of 0 bytes would cut the file at its pointer: none is made.
  while (done < count) {
    const std::uint32_t piece = count - done < kPiece ? count - done : kPiece;
    RealRegs regs;
    regs.eax = 0x4000;
    regs.ebx = static_cast<std::uint32_t>(file);
    regs.ecx = piece;
    regs.ds = SegmentOf(in + done);
    regs.edx = OffsetOf(in + done);
    Dos(regs);
    if (regs.Carry()) {
      Fail(regs.ax());
      break;
    }
    done += regs.ax();
    // DOS reports a full disk as a short count with carry clear, so the error code has to be
    // supplied here.
    if (regs.ax() < piece) {
      Fail(kDiskFull);
      break;
    }
  }
  if (written != nullptr) *written = done;
}

void DosMachine::Seek(machine::FileHandle file, std::int32_t position) {
  if (file == machine::kNoFile) return;
  // A negative position is refused first, since DOS would take its bits as a large unsigned
  // offset. MovePointer drops the DOS code, so the failure is recorded as kInvalidData.
  if (position < 0 || MovePointer(file, 0, position) < 0) Fail(kInvalidData);
}

std::int32_t DosMachine::FileSize(machine::FileHandle file) {
  if (file == machine::kNoFile) return 0;
  // Moving by 0 from the current position only reports it. The size is then the position of the
  // file's end, and the last move puts the pointer back for the next read or write.
  const std::int32_t here = MovePointer(file, 1, 0);
  const std::int32_t size = here < 0 ? -1 : MovePointer(file, 2, 0);
  if (size < 0 || MovePointer(file, 0, here) < 0) {
    Fail(kInvalidData);
    return 0;
  }
  return size;
}

std::int32_t DosMachine::FilePos(machine::FileHandle file) {
  if (file == machine::kNoFile) return 0;
  const std::int32_t here = MovePointer(file, 1, 0);
  if (here < 0) {
    Fail(kInvalidData);
    return 0;
  }
  return here;
}

void DosMachine::Close(machine::FileHandle file) {
  if (file == machine::kNoFile) return;
  RealRegs regs;
  regs.eax = 0x3E00;
  regs.ebx = static_cast<std::uint32_t>(file);
  Dos(regs);
  if (regs.Carry()) Fail(regs.ax());
}

bool DosMachine::Rename(std::string_view from, std::string_view to) {
  const AsciizName oldName(from);
  const AsciizName newName(to);
  // No DOS call is made here, so the error state stays as it was.
  if (!oldName.fits || !newName.fits) return false;
  RealRegs regs;
  regs.eax = 0x5600;
  // Function 56h takes the old name in DS:DX and the new one in ES:DI.
  regs.es = SegmentOf(newName.text);
  regs.edi = OffsetOf(newName.text);
  DosWithName(regs, oldName);
  if (regs.Carry()) Fail(regs.ax());
  return !regs.Carry();
}

bool DosMachine::Erase(std::string_view name) {
  const AsciizName path(name);
  if (!path.fits) return false;
  RealRegs regs;
  regs.eax = 0x4100;
  DosWithName(regs, path);
  if (regs.Carry()) Fail(regs.ax());
  return !regs.Carry();
}

// Two names of one existing file have the same canonical name (INT 21h 60h, DOS 3+).
bool DosMachine::SameFile(std::string_view a, std::string_view b) {
  const AsciizName first(a);
  const AsciizName second(b);
  if (!first.fits || !second.fits) return false;
  char canonical[2][128];
  const AsciizName* names[2] = {&first, &second};
  for (int i = 0; i < 2; ++i) {
    RealRegs regs;
    // The attribute query proves that the file exists; function 60h alone also gives a canonical
    // name for a file that doesn't.
    regs.eax = 0x4300;
    DosWithName(regs, *names[i]);
    // A failed query just means "not the same file", so the sticky error state is left alone.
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

bool DosMachine::IsDirectory(std::string_view name) {
  const AsciizName path(name);
  if (!path.fits) return false;
  RealRegs regs;
  regs.eax = 0x4300;
  DosWithName(regs, path);
  // Bit 10h of the attributes in CX marks a directory: 10h gives true, 20h (an archive file)
  // false. A missing name sets carry and gives false, with no error recorded.
  return !regs.Carry() && (regs.cx() & 0x10) != 0;
}

}  // namespace dos
