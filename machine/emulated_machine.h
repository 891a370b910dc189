// What both faces of the machine share: real-mode memory and its heap, DOS files, the video card,
// the keyboard queue, program parameters, DOS version and country information, and the
// termination sequence. A face adds the environment, the console, the clock, its own file name,
// the key source and the way the process ends.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/dos/dos_files.h"
#include "machine/dos/real_mode_memory.h"
#include "machine/machine.h"
#include "machine/video/card_config.h"
#include "machine/video/video_card.h"

namespace machine {

class EmulatedMachine : public Machine {
 public:
  // Far address of the country information's case-map routine.
  static constexpr std::uint32_t kCaseMapRoutine = 0xF000'1000;

  explicit EmulatedMachine(const CardConfig& card);

  VideoCard& Card() { return card_; }
  RealModeMemory& Memory() { return memory_; }
  DosFiles& Files() { return files_; }

  std::uint16_t ParamCount() override;
  // Index 0 gives the program's own file; an index past the last parameter gives "".
  FixedString ParamStr(std::uint16_t index) override;
  std::uint8_t DosVersionMajor() override;
  bool GetCountryInfo(std::uint8_t (&info)[34]) override;
  // The country routine of this platform leaves every character unchanged.
  std::uint8_t CallCaseMap(std::uint32_t routine, std::uint8_t character) override;

  void* Allocate(std::uint32_t bytes) override;
  // Freeing a pointer the heap never handed out is run-time error 204.
  void Free(void* block) override;
  std::uint32_t FarAddress(const void* pointer) override;
  const std::uint8_t* ResolveFar(std::uint32_t farPointer, std::uint32_t bytes) override;

  FileHandle OpenRead(std::string_view name) override;
  FileHandle Create(std::string_view name, bool executable) override;
  void Read(FileHandle file, void* destination, std::uint32_t count, std::uint32_t* delivered) override;
  void Write(FileHandle file, const void* source, std::uint32_t count, std::uint32_t* written) override;
  void Seek(FileHandle file, std::int32_t position) override;
  std::int32_t FileSize(FileHandle file) override;
  std::int32_t FilePos(FileHandle file) override;
  void Close(FileHandle file) override;
  bool FileErrorState() override;
  void ClearFileError() override;
  bool Rename(std::string_view from, std::string_view to) override;
  bool Erase(std::string_view name) override;
  bool SameFile(std::string_view a, std::string_view b) override;
  bool IsDirectory(std::string_view name) override;
  FixedString LastFileErrorText() override;

  // True while a key or a Ctrl-Break waits.
  bool KeyPressed() override;
  // Waits for a key when none is queued; after a Ctrl-Break the program ends with 255.
  std::uint8_t ReadKey() override;
  void TextMode() override;

  void VideoBios(VideoRegs& regs, std::uint8_t* buffer) override;
  std::uint8_t* WindowA() override;

  void InstallExitHandler(ExitHandler handler, void* context) override;
  std::uint8_t ExitCode() override;
  bool HasErrorLocation() override;
  ErrorLocation GetErrorLocation() override;
  [[noreturn]] void EndProgram(std::uint8_t exitCode) override;
  [[noreturn]] [[gnu::noinline]] void RaiseRunError(std::uint8_t code) override;
  // A run-time error at a given location, for callers that know it better than the return address.
  [[noreturn]] void RunErrorAt(std::uint8_t code, ErrorLocation location);

 protected:
  // The face's key source: moves keys that arrived meanwhile into the queue. Called by KeyPressed,
  // ReadKey and Idle.
  virtual void PumpKeys() {}
  // Called by ReadKey while the queue is empty: waits a little for keys to arrive. False when none
  // can ever arrive (ReadKey then returns 0).
  virtual bool WaitForKey() = 0;
  // Ends the process with the exit code; the termination sequence has run.
  [[noreturn]] virtual void EndProcess(std::uint8_t exitCode) = 0;

  // A key that finds the queue full is dropped, as the BIOS drops it.
  void PushKey(std::uint8_t key);
  void PushKeys(std::string_view keys);
  void PushExtendedKey(std::uint8_t scanCode);
  void PushCtrlBreak() { ctrlBreak_ = true; }
  bool KeyQueued() const { return ctrlBreak_ || keyCount_ > 0; }

  // The parameters are `count` strings that the face keeps for as long as the machine runs.
  void SetParamList(const char* const* params, std::uint32_t count) {
    params_ = params;
    paramCount_ = count;
  }
  void SetCountryInfo(bool available) { countryInfo_ = available; }
  void SetDosMajor(std::uint8_t major) { dosMajor_ = major; }
  // A fresh start of the termination state: no handler, exit code 0, no error location.
  void ResetTermination();

 private:
  [[noreturn]] void Terminate();

  RealModeMemory memory_;
  DosFiles files_;
  VideoCard card_;

  // The keyboard queue: a ring of keyCount_ keys from keyHead_ on.
  static constexpr std::uint32_t kKeyQueueSize = 1024;
  std::uint8_t keys_[kKeyQueueSize] = {};
  std::uint32_t keyHead_ = 0;
  std::uint32_t keyCount_ = 0;
  bool ctrlBreak_ = false;

  const char* const* params_ = nullptr;
  std::uint32_t paramCount_ = 0;
  bool countryInfo_ = true;
  std::uint8_t dosMajor_ = 7;

  ExitHandler handler_ = nullptr;
  void* handlerContext_ = nullptr;
  std::uint8_t exitCode_ = 0;
  bool hasLocation_ = false;
  ErrorLocation location_;
};

}  // namespace machine
