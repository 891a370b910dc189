// A virtual X display (Xvfb) for the window's tests, with what the tests do on it: find the
// viewer's window, look at the screen, type keys (xdotool), ask the window to close.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace screen_test {

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  // 0xRRGGBB at (x, y).
  std::uint32_t At(int x, int y) const;
};

struct WindowGeometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class VirtualDisplay {
 public:
  // Starts Xvfb with one screen of `width` x `height` at 24 bits; Name() is empty on failure.
  VirtualDisplay(int width, int height);
  // A display already running under `name` (":5"), left running afterwards.
  explicit VirtualDisplay(std::string name) : name_(std::move(name)) {}
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& Name() const { return name_; }
  // The viewer's window (the display's only visible window with a title, or the one whose title
  // matches the regular expression `title`), waited for up to `seconds`.
  std::optional<std::string> FindWindow(double seconds, const std::string& title = ".") const;
  // A window titled exactly `title` in a UTF-8 name, which xdotool's search does not read (SDL's
  // message box), by the window tree; waits at most `seconds`.
  std::optional<std::string> FindWindowInTree(double seconds, const std::string& title) const;
  std::string Title(const std::string& window) const;
  std::optional<Screenshot> Shoot() const;
  // The screen once `ready` holds for it, or the last one taken within `seconds`.
  Screenshot ShootWhen(const std::function<bool(const Screenshot&)>& ready, double seconds) const;
  // Gives the window the keyboard and types xdotool key names ("Escape", "9", "ctrl+c").
  void Type(const std::string& window, const std::string& keys) const;
  std::optional<WindowGeometry> Geometry(const std::string& window) const;
  // Sends WM_DELETE_WINDOW, as a window manager does when the user closes the window.
  bool RequestClose(const std::string& window) const;

 private:
  std::string Run(const std::string& command) const;
  pid_t server_ = -1;
  std::string name_;
};

}  // namespace screen_test
