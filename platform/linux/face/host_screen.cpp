#include "platform/linux/face/host_screen.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/linux/face/break_signal.h"
#include "platform/linux/face/monotonic_clock.h"
#include "platform/linux/face/sdl_window.h"
#include "platform/linux/face/terminal_screen.h"

namespace machine {

namespace {

// No picture and no keys (SDL_VIDEODRIVER=dummy); playback runs as usual.
class NoScreen final : public HostScreen {
 public:
  void Present() override {}
  void Pump(PcKeys&) override {}
  void Wait(std::int64_t untilUs, PcKeys&) override { SleepUntil(untilUs); }
};

bool EnvironmentHas(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

// Linux adaptation: a DOS program always has its screen. Here the picture goes to a window when
// there is a graphical display, and otherwise to the terminal the program runs in, drawn with
// coloured character cells.
std::unique_ptr<HostScreen> OpenHostScreen(const VideoCard& card, const char* title) {
  // SDL's dummy driver would show nothing and read no keys: the same run without loading SDL.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && std::string_view(driver) == "dummy") return std::make_unique<NoScreen>();
  if (EnvironmentHas("SDL_VIDEODRIVER") || EnvironmentHas("DISPLAY") || EnvironmentHas("WAYLAND_DISPLAY")) {
    const char* windowed = std::getenv("ANIVU_WINDOW");
    if (auto window =
            WindowScreen::Open(card, windowed != nullptr && std::string_view(windowed) == "1", title)) {
      return window;
    }
  }
  if (::isatty(STDOUT_FILENO) == 1) {
    if (auto terminal = TerminalScreen::Open(card)) return terminal;
  }
  return nullptr;
}

bool EndsWait(const PcKeys& keys) { return keys.count > 0 || keys.ctrlBreak || InterruptPending(); }

}  // namespace machine
