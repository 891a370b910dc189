/*
 * Implements a machine that carries its own DOS state: parameters, country data, files, heap,
 * video card, keyboard ring and program end. Much of it forwards to the memory, card and file
 * objects; the logic kept here is the key queue and the termination sequence. Both EndProgram and
 * RunErrorAt store the outcome and then enter Terminate, which runs the exit handler, reports a
 * run-time error and ends the process through the face.
 */
#include "machine/emulated_machine.h"

#include <cstdlib>
#include <cstring>

#include "common/hex.h"
#include "common/little_endian.h"

// Start of the program image, placed by the linker.
extern "C" const char __executable_start[];

namespace machine {

EmulatedMachine::EmulatedMachine(const CardConfig& card) : card_(card, memory_) {}

std::uint16_t EmulatedMachine::ParamCount() {
  // The count saturates instead of wrapping: 70000 parameters are reported as 65535, not 4464.
  return static_cast<std::uint16_t>(paramCount_ > 0xFFFF ? 0xFFFF : paramCount_);
}

FixedString EmulatedMachine::ParamStr(std::uint16_t index) {
  if (index == 0) return OwnFileName();
  // This check comes before the array access, where parameter 1 is element 0. An index equal to
  // the count is still valid.
  if (index > paramCount_) return {};
  return FixedString(params_[index - 1]);
}

std::uint8_t EmulatedMachine::DosVersionMajor() { return dosMajor_; }

// The DOS 3+ layout: date format, currency, separators, formats, case-map routine at 12h.
bool EmulatedMachine::GetCountryInfo(std::uint8_t (&info)[34]) {
  // On false the caller's buffer is left untouched.
  if (!countryInfo_ || dosMajor_ < 3) return false;
  // The parameter is a reference to an array, so sizeof gives the full 34 bytes. The zeros also
  // terminate the one-character strings stored below.
  std::memset(info, 0, sizeof info);
  StoreU16(info + 0x00, 0);  // month-day-year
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

std::uint8_t EmulatedMachine::CallCaseMap(std::uint32_t, std::uint8_t character) { return character; }

void* EmulatedMachine::Allocate(std::uint32_t bytes) { return memory_.Allocate(bytes); }

void EmulatedMachine::Free(void* block) {
  // A null pointer does not get here as an error, because the heap accepts it and does nothing.
  if (!memory_.Free(block)) RunError(204);
}

std::uint32_t EmulatedMachine::FarAddress(const void* pointer) { return memory_.FarAddress(pointer); }

const std::uint8_t* EmulatedMachine::ResolveFar(std::uint32_t farPointer, std::uint32_t bytes) {
  return memory_.ResolveFar(farPointer, bytes);
}

// The file calls below share the error state of files_. Read, Write and Seek return no result of
// their own, so a caller learns of a failure through FileErrorState, and it stays set until
// ClearFileError.
FileHandle EmulatedMachine::OpenRead(std::string_view name) { return files_.OpenRead(name); }
FileHandle EmulatedMachine::Create(std::string_view name, bool executable) {
  return files_.Create(name, executable);
}
void EmulatedMachine::Read(FileHandle file, void* destination, std::uint32_t count,
                           std::uint32_t* delivered) {
  files_.Read(file, destination, count, delivered);
}
void EmulatedMachine::Write(FileHandle file, const void* source, std::uint32_t count,
                            std::uint32_t* written) {
  files_.Write(file, source, count, written);
}
void EmulatedMachine::Seek(FileHandle file, std::int32_t position) { files_.Seek(file, position); }
std::int32_t EmulatedMachine::FileSize(FileHandle file) { return files_.FileSize(file); }
std::int32_t EmulatedMachine::FilePos(FileHandle file) { return files_.FilePos(file); }
void EmulatedMachine::Close(FileHandle file) { files_.Close(file); }
bool EmulatedMachine::FileErrorState() { return files_.ErrorState(); }
void EmulatedMachine::ClearFileError() { files_.ClearError(); }
bool EmulatedMachine::Rename(std::string_view from, std::string_view to) { return files_.Rename(from, to); }
bool EmulatedMachine::Erase(std::string_view name) { return files_.Erase(name); }
bool EmulatedMachine::SameFile(std::string_view a, std::string_view b) { return files_.SameFile(a, b); }
bool EmulatedMachine::IsDirectory(std::string_view name) { return files_.IsDirectory(name); }
FixedString EmulatedMachine::LastFileErrorText() { return files_.LastErrorText(); }

void EmulatedMachine::PushKey(std::uint8_t key) {
  // A full ring drops the new key and keeps the older ones.
  if (keyCount_ == kKeyQueueSize) return;
  keys_[(keyHead_ + keyCount_) % kKeyQueueSize] = key;
  ++keyCount_;
}

void EmulatedMachine::PushKeys(std::string_view keys) {
  for (char key : keys) PushKey(static_cast<std::uint8_t>(key));
}

void EmulatedMachine::PushExtendedKey(std::uint8_t scanCode) {
  // The 0 must go in first: it tells the reader that the next byte is a scan code and not a
  // character.
  PushKey(0);
  PushKey(scanCode);
}

bool EmulatedMachine::KeyPressed() {
  PumpKeys();
  return KeyQueued();
}

std::uint8_t EmulatedMachine::ReadKey() {
  PumpKeys();
  // The loop repeats because a wait may end without a key. It gives up with 0 only when the face
  // says that no key can arrive.
  while (!KeyQueued()) {
    if (!WaitForKey()) return 0;
    PumpKeys();
  }
  // A break is tested before the ring is read, which also matters because the ring may be empty
  // when only the break ended the loop.
  if (ctrlBreak_) {
    ctrlBreak_ = false;
    Halt(255);
  }
  const std::uint8_t key = keys_[keyHead_];
  keyHead_ = (keyHead_ + 1) % kKeyQueueSize;
  --keyCount_;
  return key;
}

void EmulatedMachine::TextMode() { card_.SetTextMode(); }

void EmulatedMachine::VideoBios(VideoRegs& regs, std::uint8_t* buffer) { card_.Call(regs, buffer); }

std::uint8_t* EmulatedMachine::WindowA() { return card_.WindowA(); }

void EmulatedMachine::InstallExitHandler(ExitHandler handler, void* context) {
  handler_ = handler;
  handlerContext_ = context;
}

std::uint8_t EmulatedMachine::ExitCode() { return exitCode_; }
bool EmulatedMachine::HasErrorLocation() { return hasLocation_; }
ErrorLocation EmulatedMachine::GetErrorLocation() { return location_; }

void EmulatedMachine::ResetTermination() {
  handler_ = nullptr;
  handlerContext_ = nullptr;
  exitCode_ = 0;
  hasLocation_ = false;
  location_ = {};
}

void EmulatedMachine::EndProgram(std::uint8_t exitCode) {
  // A Halt inside an exit handler comes through here as well. Dropping the location means that a
  // run-time error whose handler halts with 3 ends with code 3 and no report.
  exitCode_ = exitCode;
  hasLocation_ = false;
  location_ = {};
  Terminate();
}

// The location is the return address's offset in the program image, split into two words.
void EmulatedMachine::RaiseRunError(std::uint8_t code) {
  const auto address = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
  // With the image at 0x400000, a return address of 0x412345 gives offset 0x12345, reported as
  // 0001:2345.
  const auto offset =
      static_cast<std::uint32_t>(address - reinterpret_cast<std::uintptr_t>(__executable_start));
  RunErrorAt(code, {static_cast<std::uint16_t>(offset >> 16), static_cast<std::uint16_t>(offset & 0xFFFF)});
}

void EmulatedMachine::RunErrorAt(std::uint8_t code, ErrorLocation location) {
  // Code and location are stored before Terminate so that the exit handler can query them.
  exitCode_ = code;
  hasLocation_ = true;
  location_ = location;
  Terminate();
}

// The handler runs once, uninstalled first, with the file error state cleared; a Halt inside it
// runs this sequence again without a handler. A location still present afterwards gets the
// run-time's default report.
void EmulatedMachine::Terminate() {
  if (handler_ != nullptr) {
    // Handler and context are copied because the members are cleared before the call; a handler
    // that ends the program would otherwise be entered again.
    const ExitHandler handler = handler_;
    void* const context = handlerContext_;
    files_.ClearError();
    handler_ = nullptr;
    handlerContext_ = nullptr;
    handler(context);
  }
  // The test follows the handler call, so the report reflects the state that the handler left
  // behind.
  if (hasLocation_) {
    FixedString line("Runtime error ");
    // Each digit is taken by division, giving three places: 204 prints as 204 and 7 as 007.
    line.Append(static_cast<char>('0' + exitCode_ / 100))
        .Append(static_cast<char>('0' + exitCode_ / 10 % 10))
        .Append(static_cast<char>('0' + exitCode_ % 10));
    line.Append(" at ")
        .Append(HexWord(location_.segment))
        .Append(":")
        .Append(HexWord(location_.offset))
        .Append(".");
    WriteLine(line);
  }
  EndProcess(exitCode_);
  std::abort();  // a face whose EndProcess returned: the process cannot go on
}

}  // namespace machine
