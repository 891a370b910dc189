// The web face of the machine: parameters from the page address's fragment, the page's file as
// the program's own file, console lines as text on the page, the local time of day, the card
// shown on the page's canvas with keys from there, and every wait given back to the browser.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/emulated/emulated_machine.h"
#include "platform/web/web_screen.h"

namespace machine {

class WebMachine : public EmulatedMachine {
 public:
  WebMachine(int argc, char** argv);

  // The page has no environment.
  bool GetEnv(std::string_view name, FixedString& value) override;
  // The name the page gave its file (the page's own name, or the file opened on the viewer page).
  std::string_view OwnFileName() override;
  void WriteText(std::string_view text) override;
  void WriteLine(std::string_view text) override;
  // Local time of day, standing still while playback is paused.
  TimeOfDay GetTime() override;
  // The browser's monotonic clock from the machine's start, standing still while paused.
  std::uint32_t MillisecondClock() override;
  // Gives the browser the processor until the clock has moved on by `milliseconds` (at least 1).
  void Idle(std::int32_t milliseconds) override;

  // The frame is complete: the page draws it at its next animation frame. While paused the frame
  // stays and the run waits here until Space, Esc or Ctrl-Break.
  void Present() override;
  // The picture as it is goes onto the canvas before the card leaves it.
  void TextMode() override;

  WebScreen& Screen() { return screen_; }

 protected:
  void PumpKeys() override;
  bool WaitForKey() override;
  [[noreturn]] void EndProcess(std::uint8_t exitCode) override;
  void ScreenModeChanged() override { screen_.Follow(); }

 private:
  // Gives the browser the processor for about `milliseconds` and gathers the keys pressed.
  void Sleep(std::int32_t milliseconds);

  const char* ownFile_;
  std::string lineBegun_;  // text written before the line's end
  WebScreen screen_;
  // Moments on the browser's monotonic clock (ms), which no change of the time of day moves.
  bool paused_ = false;
  double pauseStart_ = 0;
  double pausedMs_ = 0;  // time spent paused, left out of the clock
  double lastYield_ = 0;
  double start_ = 0;
};

}  // namespace machine
