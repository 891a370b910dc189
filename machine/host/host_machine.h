// The Linux face of the machine: parameters from the command line, the process environment, the
// executable's own path, console lines on standard output, the local time of day, sleeping waits
// and a real process end.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/emulated_machine.h"

namespace machine {

class HostMachine : public EmulatedMachine {
 public:
  HostMachine(int argc, char** argv, const CardConfig& card = CardConfig::HostDefault());

  bool GetEnv(std::string_view name, FixedString& value) override;
  // /proc/self/exe: the file the process was started from, whatever name it was run by.
  FixedString OwnFileName() override;
  void WriteLine(std::string_view text) override;
  TimeOfDay GetTime() override;
  void Idle(std::int32_t milliseconds) override;

 protected:
  bool WaitForKey() override;
  [[noreturn]] void EndProcess(std::uint8_t exitCode) override;
};

}  // namespace machine
