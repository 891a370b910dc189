// The builder's face on Linux: parameters from the command line, the emulated DOS files over the
// host's, heap memory from the C library, console lines on standard output. No video card.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/builder_services.h"
#include "machine/dos/dos_services.h"

namespace machine {

class LinuxBuilder : public DosServices<Services>, public BuilderFiles {
 public:
  LinuxBuilder(int argc, char** argv);

  void* Allocate(std::uint32_t bytes) override;
  void Free(void* block) override;
  void WriteLine(std::string_view text) override;
  TimeOfDay GetTime() override;

  FileHandle CreateNewExecutable(std::string_view name) override;
  bool Rename(std::string_view from, std::string_view to) override;
  bool Erase(std::string_view name) override;
  bool SameFile(std::string_view a, std::string_view b) override;
  bool IsDirectory(std::string_view name) override;
  // The kernel's copy.
  CopyOutcome CopyRest(FileHandle from, FileHandle to) override;

 protected:
  FixedString ProgramName() override;
  [[noreturn]] void EndProcess(std::uint8_t exitCode) override;
};

}  // namespace machine
