#include "platform/windows/windows_builder.h"

#include "machine/host_backend.h"
#include "platform/windows/console.h"

namespace machine {

WindowsBuilder::WindowsBuilder(windows::Parameters params) { SetParamList(params.list, params.count); }

void* WindowsBuilder::Allocate(std::uint32_t bytes) { return host::AllocateZeroed(bytes); }
void WindowsBuilder::Free(void* block) { host::Release(block); }
void WindowsBuilder::WriteLine(std::string_view text) { windows::WriteConsoleLine(text); }
TimeOfDay WindowsBuilder::GetTime() { return windows::LocalTime(); }

FileHandle WindowsBuilder::CreateNewExecutable(std::string_view name) {
  return Files().Create(name, host::CreateMode::kExclusive, true);
}
bool WindowsBuilder::Rename(std::string_view from, std::string_view to) { return Files().Rename(from, to); }
bool WindowsBuilder::Erase(std::string_view name) { return Files().Erase(name); }
bool WindowsBuilder::SameFile(std::string_view a, std::string_view b) { return Files().SameFile(a, b); }
bool WindowsBuilder::IsDirectory(std::string_view name) { return Files().IsDirectory(name); }

FixedString WindowsBuilder::ProgramName() { return windows::OwnExecutable(); }

void WindowsBuilder::EndProcess(std::uint8_t exitCode) {
  Files().CloseAll();
  windows::EndConsoleProgram(exitCode);
}

}  // namespace machine
