/*
 * Gives the builder its memory, console lines, time of day and program name by handing each call
 * to the host and process helpers, with posix::CopyStep passed on for copying files.
 */
#include "platform/linux/face/linux_builder.h"

#include "machine/host_backend.h"
#include "platform/linux/face/process.h"
#include "platform/posix/file_copy.h"

namespace machine {

LinuxBuilder::LinuxBuilder(int argc, char** argv) : HostBuilderFiles(*this, Files(), posix::CopyStep) {
  if (argc > 1) SetParamList(argv + 1, static_cast<std::uint32_t>(argc - 1));
}

void* LinuxBuilder::Allocate(std::uint32_t bytes) { return host::AllocateZeroed(bytes); }
void LinuxBuilder::Free(void* block) { host::Release(block); }
void LinuxBuilder::WriteLine(std::string_view text) { linux_process::WriteStdoutLine(text); }
TimeOfDay LinuxBuilder::GetTime() { return linux_process::LocalTime(); }

std::string_view LinuxBuilder::ProgramName() { return linux_process::OwnExecutable(); }

void LinuxBuilder::EndProcess(std::uint8_t exitCode) {
  // The exit runs no destructors of local objects, so the open files are closed here first.
  Files().CloseAll();
  linux_process::Exit(exitCode);
}

}  // namespace machine
