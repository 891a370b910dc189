// The headless face of the machine: scripted keys, a virtual clock and a time of day of its own,
// captured console lines,
// files on the real file system, and a program end that throws ProgramEnd so one process can
// run the viewer (or the builder) many times.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "machine/dos/host_builder.h"
#include "machine/emulated/emulated_machine.h"

namespace machine {

struct ProgramEnd {
  std::uint8_t exitCode = 0;
};

class HeadlessMachine : public EmulatedMachine, public HostBuilderFiles {
 public:
  // `copy` is the host's own whole-file copy the builder may use (none: its reads and writes).
  explicit HeadlessMachine(const CardConfig& card = CardConfig::HostDefault(), HostCopy copy = nullptr);

  // As a new machine of the same card: no parameters, files, keys or console lines, the clock
  // and the time of day at 0, memory and the card as new.
  void Reset();

  void SetParams(std::vector<std::string> params);
  void SetOwnFile(std::string path);
  void SetEnv(std::string name, std::string value);
  // Country information with a case-map routine that leaves 80h..FFh unchanged; off: none.
  void SetCountryInfoAvailable(bool available);
  void SetDosVersion(std::uint8_t major);
  // Before a run: gives the heap a new size and drops every block.
  void SetHeapBytes(std::uint32_t bytes);

  // Keys become waiting at the first key-waiting test made at or after `poll` (0: at once).
  void QueueKeys(const std::string& bytes, std::uint32_t poll = 0);
  // Keys become waiting once the virtual clock reaches `ms`.
  void QueueKeysAtTime(const std::string& bytes, std::uint32_t ms);
  void PressCtrlBreak();
  std::uint32_t KeyTests() const;

  // The virtual millisecond clock. Every MillisecondClock reading advances it by the step
  // (default 1 ms), Idle by the time given; it wraps at 2^32.
  void SetClock(std::uint32_t ms);
  void SetClockStep(std::uint32_t ms);
  std::uint32_t Clock() const;
  // The time of day, ms since midnight: it moves on with the clock, and setting it (back an
  // hour, past midnight) leaves the clock as it is.
  void SetTimeOfDay(std::int32_t ms);
  std::int32_t TimeOfDayMs() const;

  const std::vector<std::string>& ConsoleLines() const;
  // How often the core has presented a finished frame.
  std::uint32_t Presents() const { return presents_; }
  // Called at every key-waiting test, after the frame has been drawn.
  std::function<void(HeadlessMachine&)> onKeyTest;

  // Runs a program on this machine and returns its exit code: the code the program ended with,
  // or -1 when it returned without ending. The termination state starts afresh and the files
  // still open are closed afterwards, as at a DOS process end.
  int Run(const std::function<void(Machine&)>& program);

  bool GetEnv(std::string_view name, FixedString& value) override;
  std::string_view OwnFileName() override;
  void WriteText(std::string_view text) override;
  void WriteLine(std::string_view text) override;
  // The time of day truncated to hundredths.
  TimeOfDay GetTime() override;
  // The clock, then advanced by the step.
  std::uint32_t MillisecondClock() override;
  // Advances the clock by `milliseconds`, at least 1, or up to the time of the next keys due by
  // time within them.
  void Idle(std::int32_t milliseconds) override;
  bool KeyPressed() override;
  void Present() override { ++presents_; }

 protected:
  void PumpKeys() override;
  bool WaitForKey() override;
  [[noreturn]] void EndProcess(std::uint8_t exitCode) override;

 private:
  struct ScheduledKeys {
    std::string bytes;
    bool byTime = false;
    std::uint32_t poll = 0;
    std::uint32_t ms = 0;
  };
  // Moves the clock and the time of day on together.
  void Advance(std::uint32_t milliseconds);
  bool Due(const ScheduledKeys& keys) const;

  std::vector<std::string> params_;
  std::vector<const char*> paramTexts_;  // what the machine reads: params_ as C strings
  std::string ownFile_;
  std::map<std::string, std::string, std::less<>> env_;
  std::vector<std::string> console_;
  std::string lineBegun_;                 // text written before the line's end
  std::vector<ScheduledKeys> scheduled_;  // in the order queued
  std::uint32_t keyTests_ = 0;
  std::uint32_t presents_ = 0;
  std::uint32_t clock_ = 0;
  std::uint32_t clockStep_ = 1;
  std::int32_t timeOfDay_ = 0;
};

}  // namespace machine
