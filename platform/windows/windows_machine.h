// The Windows face of the viewer's machine: parameters from the command line, the process
// environment, the program's own file, console lines (or the message box of a double-clicked
// program), the local time of day, the card shown in a GDI window with keys from there, and a
// real process end.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/emulated/emulated_machine.h"
#include "machine/screen/present_pacer.h"
#include "platform/windows/gdi_window.h"
#include "platform/windows/process.h"

namespace machine {

class WindowsMachine : public EmulatedMachine {
 public:
  explicit WindowsMachine(windows::Parameters params);

  bool GetEnv(std::string_view name, FixedString& value) override;
  // GetModuleFileNameW: the file the process was started from, whatever name it was run by.
  std::string_view OwnFileName() override;
  void SetTitleFile(std::string_view name) override { titleFile_ = name; }
  void WriteText(std::string_view text) override;
  void WriteLine(std::string_view text) override;
  TimeOfDay GetTime() override;
  // The performance counter, from the machine's start.
  std::uint32_t MillisecondClock() override;
  // Waits until the clock has moved on by `milliseconds` (at least 1), to the start of that
  // millisecond, handling the window's messages; woken early by keys and Ctrl+C in the console.
  void Idle(std::int32_t milliseconds) override;
  void Present() override;
  // The latest frame goes to the window before text mode closes it.
  void TextMode() override;

 protected:
  void PumpKeys() override;
  bool WaitForKey() override;
  [[noreturn]] void EndProcess(std::uint8_t exitCode) override;
  // Opens the window when the card has entered a graphics mode, closes it in text mode.
  void ScreenModeChanged() override;

 private:
  // The latest frame, when the pacer held it back, goes to the window before a wait or the end.
  void ShowWaitingFrame();
  void Deliver(const PcKeys& keys);
  // The time since the machine's start in whole `unit`s (per second) of the performance counter.
  std::int64_t Elapsed(std::int64_t unit) const;

  std::string_view ownFile_;
  std::string_view titleFile_;  // the window's title names this file
  windows::GdiWindow window_;
  std::int64_t counterStart_ = 0;
  std::int64_t countsPerSecond_ = 1;
  HANDLE timer_ = nullptr;  // ends a wait
  PresentPacer pacer_;
};

}  // namespace machine
