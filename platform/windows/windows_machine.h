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
  void WriteText(std::string_view text) override;
  void WriteLine(std::string_view text) override;
  TimeOfDay GetTime() override;
  // Waits in the window's message loop, woken early by Ctrl+C in the console.
  void Idle(std::int32_t milliseconds) override;
  void Present() override;
  void TextMode() override;
  void VideoBios(VideoRegs& regs, std::uint8_t* buffer) override;

 protected:
  void PumpKeys() override;
  bool WaitForKey() override;
  [[noreturn]] void EndProcess(std::uint8_t exitCode) override;

 private:
  // Opens the window when the card has entered a graphics mode, closes it in text mode.
  void FollowCard();
  // The latest frame, when the pacer held it back, goes to the window before a wait or the end.
  void ShowWaitingFrame();
  void Deliver(const PcKeys& keys);

  std::string_view ownFile_;
  windows::GdiWindow window_;
  PresentPacer pacer_;
};

}  // namespace machine
