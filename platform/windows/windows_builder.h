// The builder's face on Windows: parameters from the command line, the emulated DOS files over
// the Windows ones (the builder's files as on a host, with Windows' name rules), heap memory from
// the process heap, console lines (or the message box of a double-clicked program). No video card.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/dos/dos_services.h"
#include "machine/dos/host_builder.h"
#include "platform/windows/process.h"

namespace machine {

class WindowsBuilder : public DosServices<Services>, public HostBuilderFiles {
 public:
  explicit WindowsBuilder(windows::Parameters params);

  void* Allocate(std::uint32_t bytes) override;
  void Free(void* block) override;
  void WriteLine(std::string_view text) override;
  TimeOfDay GetTime() override;

 protected:
  std::string_view ProgramName() override;
  [[noreturn]] void EndProcess(std::uint8_t exitCode) override;
};

}  // namespace machine
