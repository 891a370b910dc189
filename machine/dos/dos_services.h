// The services every program gets from the emulated DOS: its parameters, the DOS version and
// country information, DOS files and the termination sequence. A face derives from
// DosServices<Interface>, with Interface the machine it offers (the viewer's or the builder's),
// and adds the rest: memory, the console, the clock, its own name and the end of the process.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/fixed_string.h"
#include "common/little_endian.h"
#include "machine/dos/dos_files.h"
#include "machine/dos/termination.h"

namespace machine {

template <class Interface>
class DosServices : public Interface {
 public:
  // Far address of the country information's case-map routine.
  static constexpr std::uint32_t kCaseMapRoutine = 0xF000'1000;

  DosFiles& Files() { return files_; }

  std::uint16_t ParamCount() override {
    return static_cast<std::uint16_t>(paramCount_ > 0xFFFF ? 0xFFFF : paramCount_);
  }
  // Index 0 gives the program's own file; an index past the last parameter gives "".
  FixedString ParamStr(std::uint16_t index) override {
    return FixedString(index == 0 ? ProgramName() : ParamText(index));
  }
  std::string_view ParamText(std::uint16_t index) override {
    if (index == 0 || index > paramCount_) return {};
    return params_[index - 1];
  }
  std::uint8_t DosVersionMajor() override { return dosMajor_; }
  // The DOS 3+ layout: date format, currency, separators, formats, case-map routine at 12h.
  bool GetCountryInfo(std::uint8_t (&info)[34]) override {
    if (!countryInfo_ || dosMajor_ < 3) return false;
    for (std::uint8_t& byte : info) byte = 0;
    info[0x02] = '$';
    info[0x07] = ',';
    info[0x09] = '.';
    info[0x0B] = '-';
    info[0x0D] = ':';
    info[0x10] = 2;  // digits after the decimal separator
    StoreU32(info + 0x12, kCaseMapRoutine);
    info[0x16] = ',';
    return true;
  }
  // The country routine of the emulated DOS leaves every character unchanged.
  std::uint8_t CallCaseMap(std::uint32_t, std::uint8_t character) override { return character; }

  FileHandle OpenRead(std::string_view name) override { return files_.OpenRead(name); }
  void Read(FileHandle file, void* destination, std::uint32_t count, std::uint32_t* delivered) override {
    files_.Read(file, destination, count, delivered);
  }
  void Write(FileHandle file, const void* source, std::uint32_t count, std::uint32_t* written) override {
    files_.Write(file, source, count, written);
  }
  void Seek(FileHandle file, std::int32_t position) override { files_.Seek(file, position); }
  std::int32_t FileSize(FileHandle file) override { return files_.FileSize(file); }
  std::int32_t FilePos(FileHandle file) override { return files_.FilePos(file); }
  void Close(FileHandle file) override { files_.Close(file); }
  bool FileErrorState() override { return files_.ErrorState(); }
  void ClearFileError() override { files_.ClearError(); }
  FixedString LastFileErrorText() override { return files_.LastErrorText(); }

  void InstallExitHandler(ExitHandler handler, void* context) override {
    termination_.Install(handler, context);
  }
  std::uint8_t ExitCode() override { return termination_.ExitCode(); }
  bool HasErrorLocation() override { return termination_.HasLocation(); }
  ErrorLocation GetErrorLocation() override { return termination_.Location(); }

  [[noreturn]] void EndProgram(std::uint8_t exitCode) override {
    termination_.SetExit(exitCode);
    Terminate();
  }
  // The location is the return address's offset in the program image.
  [[noreturn]] [[gnu::noinline]] void RaiseRunError(std::uint8_t code) override {
    RunErrorAt(code, Termination::LocationOf(__builtin_return_address(0)));
  }
  // A run-time error at a given location, for callers that know it better than the return address.
  [[noreturn]] void RunErrorAt(std::uint8_t code, ErrorLocation location) {
    termination_.SetRunError(code, location);
    Terminate();
  }

 protected:
  // The program's own file, parameter 0 (cut to a string's length there), in storage the face keeps.
  virtual std::string_view ProgramName() = 0;
  // Ends the process with the exit code; the termination sequence has run.
  [[noreturn]] virtual void EndProcess(std::uint8_t exitCode) = 0;

  // The parameters are `count` strings that the face keeps for as long as the machine runs.
  void SetParamList(const char* const* params, std::uint32_t count) {
    params_ = params;
    paramCount_ = count;
  }
  void SetCountryInfo(bool available) { countryInfo_ = available; }
  void SetDosMajor(std::uint8_t major) { dosMajor_ = major; }
  void ResetTermination() { termination_.Reset(); }

 private:
  [[noreturn]] void Terminate() {
    termination_.Run(*this);
    EndProcess(termination_.ExitCode());
    __builtin_trap();  // a face whose EndProcess returned: the process cannot go on
  }

  DosFiles files_;
  Termination termination_;
  const char* const* params_ = nullptr;
  std::uint32_t paramCount_ = 0;
  bool countryInfo_ = true;
  std::uint8_t dosMajor_ = 7;
};

}  // namespace machine
