// The builder's face on Windows: parameters from the command line, the emulated DOS files over
// the Windows ones, heap memory from the process heap, console lines (or the message box of a
// double-clicked program). No video card.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/builder_services.h"
#include "machine/dos/dos_services.h"
#include "platform/windows/process.h"

namespace machine {

class WindowsBuilder : public DosServices<Services>, public BuilderFiles {
 public:
  explicit WindowsBuilder(windows::Parameters params);

  void* Allocate(std::uint32_t bytes) override;
  void Free(void* block) override;
  void WriteLine(std::string_view text) override;
  TimeOfDay GetTime() override;
  FileHandle CreateNewExecutable(std::string_view name) override;
  // Replaces an existing target (MoveFileExW with MOVEFILE_REPLACE_EXISTING).
  bool Rename(std::string_view from, std::string_view to) override;
  bool Erase(std::string_view name) override;
  bool SameFile(std::string_view a, std::string_view b) override;
  bool IsDirectory(std::string_view name) override;
  std::string_view HostName() override { return "Windows"; }
  bool BackslashSeparates() override { return true; }

 protected:
  FixedString ProgramName() override;
  [[noreturn]] void EndProcess(std::uint8_t exitCode) override;
};

}  // namespace machine
