// The builder's face on Linux: parameters from the command line, the emulated DOS files over the
// host's, heap memory from the C library, console lines on standard output. No video card.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/dos/dos_services.h"
#include "machine/dos/host_builder.h"

namespace machine {

class LinuxBuilder : public DosServices<Services>, public HostBuilderFiles {
 public:
  LinuxBuilder(int argc, char** argv);

  void* Allocate(std::uint32_t bytes) override;
  void Free(void* block) override;
  void WriteLine(std::string_view text) override;
  TimeOfDay GetTime() override;

 protected:
  std::string_view ProgramName() override;
  [[noreturn]] void EndProcess(std::uint8_t exitCode) override;
};

}  // namespace machine
