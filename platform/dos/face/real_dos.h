// The services every program gets from the real DOS: parameters from the PSP, DOS version and
// country, conventional memory, DOS file handles with the sticky error state, standard output,
// the time of day and the termination sequence. A face derives from RealDos<Interface>, with
// Interface the machine it offers (the viewer's or the builder's), and adds the rest.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/fixed_string.h"
#include "machine/dos/termination.h"
#include "machine/services.h"

namespace dos {

template <class Interface>
class RealDos : public Interface {
 public:
  RealDos();

  std::uint16_t ParamCount() override;
  // Index 0 gives the program's own file.
  FixedString ParamStr(std::uint16_t index) override;
  // A view of the command tail (at most 127 characters).
  std::string_view ParamText(std::uint16_t index) override;
  std::uint8_t DosVersionMajor() override;
  bool GetCountryInfo(std::uint8_t (&info)[34]) override;
  std::uint8_t CallCaseMap(std::uint32_t routine, std::uint8_t character) override;

  // Blocks of conventional memory from DOS, so every buffer is addressable in real mode.
  void* Allocate(std::uint32_t bytes) override;
  void Free(void* block) override;

  machine::FileHandle OpenRead(std::string_view name) override;
  void Read(machine::FileHandle file, void* destination, std::uint32_t count,
            std::uint32_t* delivered) override;
  void Write(machine::FileHandle file, const void* source, std::uint32_t count,
             std::uint32_t* written) override;
  void Seek(machine::FileHandle file, std::int32_t position) override;
  std::int32_t FileSize(machine::FileHandle file) override;
  std::int32_t FilePos(machine::FileHandle file) override;
  void Close(machine::FileHandle file) override;
  bool FileErrorState() override { return errorState_; }
  void ClearFileError() override { errorState_ = false; }
  FixedString LastFileErrorText() override;

  void WriteLine(std::string_view text) override;
  machine::TimeOfDay GetTime() override;

  void InstallExitHandler(machine::ExitHandler handler, void* context) override {
    termination_.Install(handler, context);
  }
  std::uint8_t ExitCode() override { return termination_.ExitCode(); }
  bool HasErrorLocation() override { return termination_.HasLocation(); }
  machine::ErrorLocation GetErrorLocation() override { return termination_.Location(); }
  [[noreturn]] void EndProgram(std::uint8_t exitCode) override;
  // The location is the return address, an offset in the image (linked at 0).
  [[noreturn]] [[gnu::noinline]] void RaiseRunError(std::uint8_t code) override;
  [[noreturn]] void RunErrorAt(std::uint8_t code, machine::ErrorLocation location);

 protected:
  // The program's own file, parameter 0.
  virtual FixedString ProgramName() = 0;
  // A failed DOS call: the sticky state and the DOS error code (0: a short transfer).
  void Fail(std::uint16_t dosError);
  // Bytes to standard output as they are.
  void WriteStdout(const char* text, std::uint32_t length);

 private:
  [[noreturn]] void Terminate();

  machine::Termination termination_;
  bool errorState_ = false;
  std::uint16_t lastError_ = 0xFFFF;  // 0xFFFF: nothing failed yet
};

// The file name as an ASCIIZ string for DS:DX; `fits` is false when it cannot be one.
struct AsciizName {
  explicit AsciizName(std::string_view name);
  char text[256];
  bool fits = false;
};

struct RealRegs;
// INT 21h with DS:DX at `name`.
void DosWithName(RealRegs& regs, const AsciizName& name);

}  // namespace dos
