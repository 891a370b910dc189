// The Linux face of the machine: parameters from the command line, the process environment, the
// executable's own path, console lines on standard output, the local time of day, and the card
// shown in an SDL2 window (or the terminal) with keys from there, and a real process end.
#pragma once

#include <limits.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "machine/emulated/emulated_machine.h"
#include "machine/screen/present_pacer.h"
#include "platform/linux/face/host_screen.h"
#include "platform/linux/face/message_box.h"
#include "platform/linux/face/monotonic_clock.h"

namespace machine {

class HostMachine : public EmulatedMachine {
 public:
  HostMachine(int argc, char** argv, const CardConfig& card = CardConfig::HostDefault());
  ~HostMachine() override;

  bool GetEnv(std::string_view name, FixedString& value) override;
  // The executable's path, read once.
  std::string_view OwnFileName() override;
  void SetTitleFile(std::string_view name) override { titleFile_ = name; }
  void WriteText(std::string_view text) override;
  // Held back while the terminal shows the picture, written when it is given back.
  void WriteLine(std::string_view text) override;
  TimeOfDay GetTime() override;
  // The monotonic clock, from the machine's start.
  std::uint32_t MillisecondClock() override;
  // Waits until the clock has moved on by `milliseconds` (at least 1), to the start of that
  // millisecond, with the screen kept alive and keys gathered.
  void Idle(std::int32_t milliseconds) override;

  // Shows the finished frame in the window or the terminal, at most once per refresh.
  void Present() override;
  // The latest frame is shown before the card leaves it.
  void TextMode() override;

 protected:
  void PumpKeys() override;
  bool WaitForKey() override;
  [[noreturn]] void EndProcess(std::uint8_t exitCode) override;
  // Opens the screen when the card has entered a graphics mode, closes it in text mode.
  void ScreenModeChanged() override;

 private:
  void Deliver(const PcKeys& keys);
  // Shows the latest frame if it has not been shown yet.
  void ShowWaitingFrame();

  // Text written before the line's end: room for the longest path and a string after it.
  char begun_[PATH_MAX + FixedString::kCapacity];
  std::size_t begunLength_ = 0;
  std::string_view titleFile_;  // empty: the own file
  std::unique_ptr<HostScreen> screen_;
  LineBox lineBox_;
  PresentPacer pacer_;
  const std::int64_t startUs_ = MonotonicUs();
};

}  // namespace machine
