#include "platform/windows/windows_builder.h"

#include "machine/host_backend.h"
#include "platform/windows/console.h"

namespace machine {

namespace {

constexpr std::string_view kWindowsSyntaxNotes[] = {
    "On Windows the name part after the last / or \\ is upper-cased and given the extension .EXE.",
};

// Windows adaptation: "\" and "/" separate directories, on the file system too; only the name
// behind the last one is upper-cased. The rename that puts the program in place replaces an older
// one (MoveFileExW).
constexpr BuilderRules kWindowsBuilderRules = {"\\/", false, "Windows build, an ANIPAK project release.",
                                               kWindowsSyntaxNotes};

}  // namespace

WindowsBuilder::WindowsBuilder(windows::Parameters params) : HostBuilderFiles(*this, Files()) {
  SetParamList(params.list, params.count);
  SetRules(kWindowsBuilderRules);
  SetFileSystemSeparators("\\/");
}

void* WindowsBuilder::Allocate(std::uint32_t bytes) { return host::AllocateZeroed(bytes); }
void WindowsBuilder::Free(void* block) { host::Release(block); }
void WindowsBuilder::WriteLine(std::string_view text) { windows::WriteConsoleLine(text); }
TimeOfDay WindowsBuilder::GetTime() { return windows::LocalTime(); }

std::string_view WindowsBuilder::ProgramName() { return windows::OwnExecutable(); }

void WindowsBuilder::EndProcess(std::uint8_t exitCode) {
  Files().CloseAll();
  windows::EndConsoleProgram(exitCode);
}

}  // namespace machine
