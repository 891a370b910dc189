// What every program of the system asks of the machine it runs on: its parameters, DOS version and
// country information, heap memory, DOS files, console lines, the time of day and the program end.
// The viewer's machine (machine.h) and the builder's (builder_services.h) both extend it.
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

// Where a run-time error arose: two 16-bit words of the failing code's offset in the program image.
struct ErrorLocation {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

// Called once by the termination sequence while it is installed (uninstalled before the call).
using ExitHandler = void (*)(void* context);

// Run-time error numbers the machine raises.
inline constexpr std::uint8_t kHeapOverflow = 203;
inline constexpr std::uint8_t kInvalidPointer = 204;

class Services {
 public:
  virtual ~Services() = default;

  // --- Program ------------------------------------------------------------------------------
  virtual std::uint16_t ParamCount() = 0;
  virtual FixedString ParamStr(std::uint16_t index) = 0;  // 1-based, as typed
  // Parameter `index` (1-based) whole, however long, in storage the face keeps; "" past the last.
  virtual std::string_view ParamText(std::uint16_t index) = 0;
  // DOS version (major) and country information (34 bytes; the case-map routine's far address at 12h).
  virtual std::uint8_t DosVersionMajor() = 0;
  virtual bool GetCountryInfo(std::uint8_t (&info)[34]) = 0;
  // Far call of a case-map routine with the character in AL; returns AL.
  virtual std::uint8_t CallCaseMap(std::uint32_t routine, std::uint8_t character) = 0;

  // --- Memory: the conventional-memory heap ---------------------------------------------------
  // Null when the heap cannot supply the block (the caller raises run-time error 203).
  virtual void* Allocate(std::uint32_t bytes) = 0;
  virtual void Free(void* block) = 0;

  // --- Files (record size 1, sticky error state) -------------------------------------------
  virtual FileHandle OpenRead(std::string_view name) = 0;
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
  // Short description of the last failed file operation ("No such file or directory").
  virtual FixedString LastFileErrorText() = 0;

  // --- Console and clock --------------------------------------------------------------------
  virtual void WriteLine(std::string_view text) = 0;
  virtual TimeOfDay GetTime() = 0;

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

// A heap block of `bytes`, or run-time error 203 raised at the caller's location.
[[gnu::always_inline]] inline void* AllocateOrFail(Services& services, std::uint32_t bytes) {
  void* block = services.Allocate(bytes);
  if (block == nullptr) services.RunError(kHeapOverflow);
  return block;
}

}  // namespace machine
