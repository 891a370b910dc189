// The machine on the real DOS and BIOS: every operation is the DOS, BIOS or video BIOS service
// itself, called through the runtime's bridge to real mode; memory is conventional memory from
// DOS, window A is the real segment A000h.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/machine.h"

namespace dos {

class DosMachine : public machine::Machine {
 public:
  DosMachine();

  std::uint16_t ParamCount() override;
  // Index 0 gives the program's own file.
  FixedString ParamStr(std::uint16_t index) override;
  bool GetEnv(std::string_view name, FixedString& value) override;
  // The full path DOS 3+ stores behind the environment; without it, the CMDLINE variable's first
  // word, upper-cased, with ".EXE" when it names no extension.
  FixedString OwnFileName() override;
  std::uint8_t DosVersionMajor() override;
  bool GetCountryInfo(std::uint8_t (&info)[34]) override;
  std::uint8_t CallCaseMap(std::uint32_t routine, std::uint8_t character) override;

  void* Allocate(std::uint32_t bytes) override;
  void Free(void* block) override;
  std::uint32_t FarAddress(const void* pointer) override;
  const std::uint8_t* ResolveFar(std::uint32_t farPointer, std::uint32_t bytes) override;

  machine::FileHandle OpenRead(std::string_view name) override;
  machine::FileHandle Create(std::string_view name, bool executable) override;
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
  bool Rename(std::string_view from, std::string_view to) override;
  bool Erase(std::string_view name) override;
  bool SameFile(std::string_view a, std::string_view b) override;
  bool IsDirectory(std::string_view name) override;
  FixedString LastFileErrorText() override;

  void WriteLine(std::string_view text) override;
  // True while a key or a Ctrl-Break waits.
  bool KeyPressed() override;
  // After a Ctrl-Break the program ends with 255.
  std::uint8_t ReadKey() override;
  void TextMode() override;

  machine::TimeOfDay GetTime() override;
  // Halts until the next interrupt: the DOS clock moves only at the timer's ticks.
  void Idle(std::int32_t milliseconds) override;

  void VideoBios(machine::VideoRegs& regs, std::uint8_t* buffer) override;
  std::uint8_t* WindowA() override;

  void InstallExitHandler(machine::ExitHandler handler, void* context) override;
  std::uint8_t ExitCode() override { return exitCode_; }
  bool HasErrorLocation() override { return hasLocation_; }
  machine::ErrorLocation GetErrorLocation() override { return location_; }
  [[noreturn]] void EndProgram(std::uint8_t exitCode) override;
  [[noreturn]] [[gnu::noinline]] void RaiseRunError(std::uint8_t code) override;
  // A run-time error at an offset in the program image (a processor exception's instruction).
  [[noreturn]] void RunErrorAt(std::uint8_t code, std::uint32_t imageOffset);

 private:
  // A failed DOS call: the sticky state and the DOS error code (0: a short transfer).
  void Fail(std::uint16_t dosError);
  // The environment's first byte and the byte behind its final empty string.
  const char* Environment() const;
  const char* EnvironmentEnd() const;
  [[noreturn]] void Terminate();

  bool errorState_ = false;
  std::uint16_t lastError_ = 0xFFFF;  // 0xFFFF: nothing failed yet
  std::uint8_t pendingScan_ = 0;
  bool scanPending_ = false;
  machine::ExitHandler handler_ = nullptr;
  void* handlerContext_ = nullptr;
  std::uint8_t exitCode_ = 0;
  bool hasLocation_ = false;
  machine::ErrorLocation location_;
};

}  // namespace dos
