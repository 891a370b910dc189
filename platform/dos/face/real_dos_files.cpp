// The DOS machine's files: DOS handles through INT 21h, record size 1, with the sticky file error
// state. Transfers go in pieces of at most 32 KiB, so no piece wraps its real-mode segment.
#include <cstring>

#include "machine/machine.h"
#include "platform/dos/face/real_dos.h"
#include "platform/dos/runtime/real_mode.h"

namespace dos {

namespace {

// The file operations here load a RealRegs block, issue INT 21h and take a set carry flag as
// failure, which Fail records in the error state shared by the class. None of them tests that
// state first, so a caller can make several calls and look at FileErrorState once afterwards.
// OpenRead answers kNoFile on failure, and the other operations return at once for that handle
// without calling DOS or adding an error. Read and Write loop over pieces whose size must fit the
// 16-bit CX: 70,000 bytes go as 32,768, 32,768 and 4,464.
constexpr std::uint32_t kPiece = 0x8000;
constexpr std::uint16_t kInvalidData = 0x0D;
constexpr std::uint16_t kDiskFull = 0x27;

// INT 21h 42h: moves the file pointer (AL = origin) and returns the new position (-1 on failure).
std::int32_t MovePointer(machine::FileHandle file, std::uint8_t origin, std::int32_t distance) {
  RealRegs regs;
  regs.eax = 0x4200 | origin;
  regs.ebx = static_cast<std::uint32_t>(file);
  // DOS takes the distance as CX:DX: 100,000 (0x186A0) goes as CX = 1, DX = 0x86A0.
  regs.ecx = static_cast<std::uint32_t>(distance) >> 16;
  regs.edx = static_cast<std::uint32_t>(distance) & 0xFFFF;
  Dos(regs);
  if (regs.Carry()) return -1;
  // A position of 2 GiB or more turns negative here, so callers treat it as a failure.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(regs.dx()) << 16 | regs.ax());
}

// The texts of the DOS error codes a file operation returns.
struct ErrorText {
  std::uint16_t code;
  const char* text;
};
// Code 0 comes from Read's short transfer, not from DOS; codes without an entry get the numeric
// text in LastFileErrorText.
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

AsciizName::AsciizName(std::string_view name) {
  // At most 255 characters, which leaves room for the closing NUL.
  fits = name.size() < sizeof text;
  // `text` stays uninitialized here, so `fits` must be tested before the name is used.
  if (!fits) return;
  std::memcpy(text, name.data(), name.size());
  text[name.size()] = '\0';
  fits = std::strlen(text) == name.size();  // a NUL inside would cut the name short
}

// The caller sets the function number in EAX beforehand and reads the carry flag and AX from
// `regs` afterwards.
void DosWithName(RealRegs& regs, const AsciizName& name) {
  regs.ds = SegmentOf(name.text);
  regs.edx = OffsetOf(name.text);
  Dos(regs);
}

template <class Interface>
void RealDos<Interface>::Fail(std::uint16_t dosError) {
  // A later success does not reset this; a later failure replaces the code, so the text describes
  // the latest one.
  errorState_ = true;
  lastError_ = dosError;
}

template <class Interface>
FixedString RealDos<Interface>::LastFileErrorText() {
  for (const ErrorText& entry : kErrorTexts) {
    if (entry.code == lastError_) return FixedString(entry.text);
  }
  FixedString text("DOS error ");
  text.AppendDecimal(lastError_);
  return text;
}

template <class Interface>
machine::FileHandle RealDos<Interface>::OpenRead(std::string_view name) {
  const AsciizName path(name);
  if (!path.fits) {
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

template <class Interface>
void RealDos<Interface>::Read(machine::FileHandle file, void* destination, std::uint32_t count,
                              std::uint32_t* delivered) {
  // Cleared before the handle test, so the caller gets a count even for kNoFile.
  if (delivered != nullptr) *delivered = 0;
  if (file == machine::kNoFile) return;
  auto* out = static_cast<std::uint8_t*>(destination);
  std::uint32_t done = 0;
  bool failed = false;
  while (done < count) {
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
    // Fewer bytes than asked for without carry means the end of the file.
    if (regs.ax() < piece) break;
  }
  // A caller that passes `delivered` judges a short read itself; without it the shortfall is error
  // 0. `failed` keeps that 0 from replacing the code DOS gave.
  if (done < count && delivered == nullptr && !failed) Fail(0);
  if (delivered != nullptr) *delivered = done;
}

template <class Interface>
void RealDos<Interface>::Write(machine::FileHandle file, const void* source, std::uint32_t count,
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
    // DOS reports a full disk as a short count with carry clear, so the error is raised here, even
    // when the caller receives `written`.
    if (regs.ax() < piece) {
      Fail(kDiskFull);
      break;
    }
  }
  if (written != nullptr) *written = done;
}

template <class Interface>
void RealDos<Interface>::Seek(machine::FileHandle file, std::int32_t position) {
  if (file == machine::kNoFile) return;
  // The sign is tested first because DOS would take a negative position as a huge unsigned one.
  if (position < 0 || MovePointer(file, 0, position) < 0) Fail(kInvalidData);
}

template <class Interface>
std::int32_t RealDos<Interface>::FileSize(machine::FileHandle file) {
  if (file == machine::kNoFile) return 0;
  const std::int32_t here = MovePointer(file, 1, 0);
  // The size is the position of the file's end; the old position is put back below. If `here` is
  // unknown, the pointer is not moved at all.
  const std::int32_t size = here < 0 ? -1 : MovePointer(file, 2, 0);
  if (size < 0 || MovePointer(file, 0, here) < 0) {
    Fail(kInvalidData);
    return 0;
  }
  return size;
}

template <class Interface>
std::int32_t RealDos<Interface>::FilePos(machine::FileHandle file) {
  if (file == machine::kNoFile) return 0;
  // Moving by 0 from the current position only reports it.
  const std::int32_t here = MovePointer(file, 1, 0);
  if (here < 0) {
    Fail(kInvalidData);
    return 0;
  }
  return here;
}

template <class Interface>
void RealDos<Interface>::Close(machine::FileHandle file) {
  if (file == machine::kNoFile) return;
  RealRegs regs;
  regs.eax = 0x3E00;
  regs.ebx = static_cast<std::uint32_t>(file);
  Dos(regs);
  if (regs.Carry()) Fail(regs.ax());
}

// The member bodies above are visible only in this source file, so each Interface in use must be
// instantiated here as well as in real_dos.cpp.
template class RealDos<machine::Machine>;
template class RealDos<machine::Services>;

}  // namespace dos
