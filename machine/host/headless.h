// The headless face of the machine: scripted keys, a virtual clock, captured console lines,
// files on the real file system, and a program end that throws ProgramEnd so one process can
// run the viewer many times.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "machine/emulated_machine.h"

namespace machine {

struct ProgramEnd {
  std::uint8_t exitCode = 0;
};

class HeadlessMachine : public EmulatedMachine {
 public:
  explicit HeadlessMachine(const CardConfig& card = CardConfig::HostDefault());

  void SetParams(std::vector<std::string> params);
  void SetOwnFile(std::string path);
  void SetEnv(std::string name, std::string value);
  // Country information with a case-map routine that leaves 80h..FFh unchanged; off: none.
  void SetCountryInfoAvailable(bool available);
  void SetDosVersion(std::uint8_t major);
  void SetHeapBytes(std::uint32_t bytes);

  // Keys become waiting at the first key-waiting test made at or after `poll` (0: at once).
  void QueueKeys(const std::string& bytes, std::uint32_t poll = 0);
  // Keys become waiting once the virtual clock reaches `ms`.
  void QueueKeysAtTime(const std::string& bytes, std::int32_t ms);
  void PressCtrlBreak();
  std::uint32_t KeyTests() const;

  // Virtual clock in ms since midnight. Every GetTime advances it by the step (default 1 ms),
  // Idle by the time given.
  void SetClock(std::int32_t ms);
  void SetClockStep(std::int32_t ms);
  std::int32_t Clock() const;

  const std::vector<std::string>& ConsoleLines() const;
  // Called at every key-waiting test, after the frame has been drawn.
  std::function<void(HeadlessMachine&)> onKeyTest;

  // Runs a program on this machine and returns its exit code.
  int Run(const std::function<void(Machine&)>& program);
};

}  // namespace machine
