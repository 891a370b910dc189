// The machine the core runs on: DOS-style services and the video BIOS, as the core calls them.
// Two faces implement it: the host (Linux files, clock, SDL2 window) and the headless test machine.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/fixed_string.h"

namespace machine {

// A DOS file opened with record size 1. Operations on a handle that failed to open do nothing.
using FileHandle = std::int32_t;
inline constexpr FileHandle kNoFile = -1;

struct TimeOfDay {
  std::uint8_t hours = 0;
  std::uint8_t minutes = 0;
  std::uint8_t seconds = 0;
  std::uint8_t hundredths = 0;
};

// Registers of an interrupt 10h call; `ax` carries the status back.
struct VideoRegs {
  std::uint16_t ax = 0;
  std::uint16_t bx = 0;
  std::uint16_t cx = 0;
  std::uint16_t dx = 0;
};

// Where a run-time error arose: two 16-bit words of the failing code's offset in the program image.
struct ErrorLocation {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

// Called once by the termination sequence while it is installed (uninstalled before the call).
using ExitHandler = void (*)(void* context);

class Machine {
 public:
  virtual ~Machine() = default;

  // --- Program and environment -------------------------------------------------------------
  virtual std::uint16_t ParamCount() = 0;
  virtual FixedString ParamStr(std::uint16_t index) = 0;  // 1-based, as typed
  // False when the variable is not set.
  virtual bool GetEnv(std::string_view name, FixedString& value) = 0;
  // The running program's own file (Linux: the executable the process was started from).
  virtual FixedString OwnFileName() = 0;
  // DOS version (major) and country information (34 bytes; the case-map routine's far address at 12h).
  virtual std::uint8_t DosVersionMajor() = 0;
  virtual bool GetCountryInfo(std::uint8_t (&info)[34]) = 0;
  // Far call of a case-map routine with the character in AL; returns AL.
  virtual std::uint8_t CallCaseMap(std::uint32_t routine, std::uint8_t character) = 0;

  // --- Memory: the conventional-memory heap, addressable by far pointers -------------------
  // Null when the heap cannot supply the block (the caller raises run-time error 203).
  virtual void* Allocate(std::uint32_t bytes) = 0;
  virtual void Free(void* block) = 0;
  // Real-mode far pointer (segment << 16 | offset) of a heap byte, and back. Resolve returns
  // null unless all `bytes` bytes lie in the machine's memory.
  virtual std::uint32_t FarAddress(const void* pointer) = 0;
  virtual const std::uint8_t* ResolveFar(std::uint32_t farPointer, std::uint32_t bytes) = 0;

  // --- Files (record size 1, sticky error state) -------------------------------------------
  virtual FileHandle OpenRead(std::string_view name) = 0;
  // Creates or truncates; `executable` gives the mode bits of a program under the user's umask.
  virtual FileHandle Create(std::string_view name, bool executable) = 0;
  // With `delivered` null the read is of an exact count: coming up short sets the error state.
  // With `delivered` the count read is returned and the state is never set by a short read.
  // Bytes not delivered leave the destination unchanged.
  virtual void Read(FileHandle file, void* destination, std::uint32_t count, std::uint32_t* delivered) = 0;
  virtual void Write(FileHandle file, const void* source, std::uint32_t count, std::uint32_t* written) = 0;
  virtual void Seek(FileHandle file, std::int32_t position) = 0;
  virtual std::int32_t FileSize(FileHandle file) = 0;
  virtual std::int32_t FilePos(FileHandle file) = 0;
  virtual void Close(FileHandle file) = 0;
  virtual bool FileErrorState() = 0;
  virtual void ClearFileError() = 0;
  // Linux adaptations the builder needs to never lose a file.
  virtual bool Rename(std::string_view from, std::string_view to) = 0;
  virtual bool Erase(std::string_view name) = 0;
  virtual bool SameFile(std::string_view a, std::string_view b) = 0;
  virtual bool IsDirectory(std::string_view name) = 0;
  // Short description of the last failed file operation ("No such file or directory").
  virtual FixedString LastFileErrorText() = 0;

  // --- Console and keyboard ----------------------------------------------------------------
  virtual void WriteLine(std::string_view text) = 0;
  virtual bool KeyPressed() = 0;
  // Extended keys arrive as 0 then the scan code. Ends the program with 255 after Ctrl-Break.
  virtual std::uint8_t ReadKey() = 0;
  // The console's text-mode operation (mode 3, 80x25 colour).
  virtual void TextMode() = 0;

  // --- Clock -------------------------------------------------------------------------------
  virtual TimeOfDay GetTime() = 0;
  // Gives the processor away for about `milliseconds` while a wait runs; keys and window
  // events arriving meanwhile are queued.
  virtual void Idle(std::int32_t milliseconds) = 0;

  // --- Video BIOS --------------------------------------------------------------------------
  // Interrupt 10h: AX = 0013h, 1012h (ES:DX = buffer), 4F00h/4F01h (ES:DI = buffer), 4F02h, 4F05h.
  virtual void VideoBios(VideoRegs& regs, std::uint8_t* buffer) = 0;
  // The 65,536 bytes of the video memory window at segment A000h, as currently positioned.
  virtual std::uint8_t* WindowA() = 0;

  // --- Termination -------------------------------------------------------------------------
  virtual void InstallExitHandler(ExitHandler handler, void* context) = 0;
  virtual std::uint8_t ExitCode() = 0;
  virtual bool HasErrorLocation() = 0;
  virtual ErrorLocation GetErrorLocation() = 0;
  // End the program: the termination sequence, then the process ends (tests: a thrown ProgramEnd).
  [[noreturn]] void Halt(std::uint8_t exitCode) {
    EndProgram(exitCode);
    __builtin_unreachable();
  }
  // A run-time error (203 heap, 200 division by zero) raised at the caller's location.
  [[noreturn]] [[gnu::always_inline]] inline void RunError(std::uint8_t code) {
    RaiseRunError(code);
    __builtin_unreachable();
  }

 protected:
  // The faces' ends of the program; neither returns. (Called through the wrappers above, which
  // tell the compiler so: a virtual call alone does not carry [[noreturn]] for every compiler.)
  virtual void EndProgram(std::uint8_t exitCode) = 0;
  virtual void RaiseRunError(std::uint8_t code) = 0;
};

}  // namespace machine
