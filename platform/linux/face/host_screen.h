// The places the host shows the card's picture on (the SDL window, the terminal) and the choice
// among them when the card enters a graphics mode.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "machine/screen/pc_keys.h"
#include "machine/video/video_card.h"

namespace machine {

class HostScreen {
 public:
  virtual ~HostScreen() = default;
  // Shows the card's visible screen as it is now.
  virtual void Present() = 0;
  // Moves the keys that arrived meanwhile into `keys`, handling the screen's events on the way.
  virtual void Pump(PcKeys& keys) = 0;
  // Gives the processor away until the monotonic clock reads `untilUs` (MonotonicUs), keeping
  // the picture alive (redrawn when uncovered or resized) and gathering keys; returns as soon as
  // keys or a signal arrive.
  virtual void Wait(std::int64_t untilUs, PcKeys& keys) = 0;
  // Takes a console line to be written once the screen is given back; false: write it now.
  virtual bool HoldLine(std::string_view) { return false; }
  // The display's refresh rate in Hz; 0 when unknown.
  virtual int RefreshRate() { return 0; }
};

// The SDL window when a graphical display (or a video driver named in SDL_VIDEODRIVER) can be
// opened; otherwise the terminal on standard output; with SDL's dummy driver, no picture at
// all. Null when there is no window and no terminal. The window is titled `title`.
std::unique_ptr<HostScreen> OpenHostScreen(const VideoCard& card, const char* title);

// A wait ends early for keys, a Ctrl-Break or a Ctrl+C that has arrived.
bool EndsWait(const PcKeys& keys);

}  // namespace machine
