#include "platform/linux/face/linux_builder.h"

#include "machine/host_backend.h"
#include "platform/linux/face/process.h"
#include "platform/posix/file_copy.h"

namespace machine {

LinuxBuilder::LinuxBuilder(int argc, char** argv) {
  if (argc > 1) SetParamList(argv + 1, static_cast<std::uint32_t>(argc - 1));
}

void* LinuxBuilder::Allocate(std::uint32_t bytes) { return host::AllocateZeroed(bytes); }
void LinuxBuilder::Free(void* block) { host::Release(block); }
void LinuxBuilder::WriteLine(std::string_view text) { linux_process::WriteStdoutLine(text); }
TimeOfDay LinuxBuilder::GetTime() { return linux_process::LocalTime(); }

FileHandle LinuxBuilder::CreateNewExecutable(std::string_view name) {
  return Files().Create(name, host::CreateMode::kExclusive, true);
}
bool LinuxBuilder::Rename(std::string_view from, std::string_view to) { return Files().Rename(from, to); }
bool LinuxBuilder::Erase(std::string_view name) { return Files().Erase(name); }
bool LinuxBuilder::SameFile(std::string_view a, std::string_view b) { return Files().SameFile(a, b); }
bool LinuxBuilder::IsDirectory(std::string_view name) { return Files().IsDirectory(name); }
CopyOutcome LinuxBuilder::CopyRest(FileHandle from, FileHandle to) {
  return Files().CopyRest(from, to, posix::CopyStep);
}

FixedString LinuxBuilder::ProgramName() { return linux_process::OwnExecutable(); }

void LinuxBuilder::EndProcess(std::uint8_t exitCode) {
  Files().CloseAll();
  linux_process::Exit(exitCode);
}

}  // namespace machine
