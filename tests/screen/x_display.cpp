/*
 * Runs a private Xvfb server as a child process and lets tests look at it and act on it. The
 * constructor learns the display's name from the server; most other methods put that name into a
 * shell command and parse the text it prints. Window ids travel as strings from the find methods
 * to the ones that act on a window. An empty name means no server came up.
 */
#include "x_display.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "process_support.h"

namespace screen_test {

// Pixels lie row by row, three bytes each: at width 1280, (2, 1) starts at byte (1280 + 2) * 3 =
// 3846. The result is 0x00RRGGBB, so the value for a point outside, with its top byte set, equals
// no pixel.
std::uint32_t Screenshot::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0xFF000000u;  // no colour of the screen
  const std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
  return static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
}

// Xvfb picks a free display number and writes it to the descriptor given with -displayfd.
VirtualDisplay::VirtualDisplay(int width, int height) {
  int ready[2];
  if (::pipe(ready) != 0) return;
  server_ = ::fork();
  if (server_ == 0) {
    ::close(ready[0]);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    // The write end stays open across exec, so its number can be passed as text.
    const std::string fd = std::to_string(ready[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ready[1]);
  // The parent's write end has to be closed by now: if the server dies, read then returns 0 and
  // the loop ends. Each byte may take up to 10 s.
  std::string number;
  pollfd wait{ready[0], POLLIN, 0};
  char c = 0;
  while (::poll(&wait, 1, 10000) == 1 && ::read(ready[0], &c, 1) == 1 && c != '\n') number.push_back(c);
  ::close(ready[0]);
  if (!number.empty()) name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
  // A pid of 0 or -1 would make kill signal a whole group of processes.
  if (server_ <= 0) return;
  ::kill(server_, SIGTERM);
  int status = 0;
  ::waitpid(server_, &status, 0);
}

std::string VirtualDisplay::Run(const std::string& command) const {
  return Shell("DISPLAY=" + name_ + " " + command + " 2>/dev/null");
}

// Searches at least once, even with `seconds` 0. xdotool treats the title as a pattern.
std::optional<std::string> VirtualDisplay::FindWindow(double seconds, const std::string& title) const {
  const double end = NowSeconds() + seconds;
  do {
    std::istringstream found(Run("xdotool search --onlyvisible --name '" + title + "'"));
    std::string window;
    if (found >> window) return window;
    SleepSeconds(0.05);
  } while (NowSeconds() < end);
  return std::nullopt;
}

// Unlike FindWindow, matches the whole quoted title; the id is the line's first word, in
// hexadecimal.
std::optional<std::string> VirtualDisplay::FindWindowInTree(double seconds, const std::string& title) const {
  const double end = NowSeconds() + seconds;
  do {
    std::istringstream tree(Run("xwininfo -root -tree"));
    for (std::string line; std::getline(tree, line);) {
      std::istringstream words(line);
      std::string window;
      words >> window;
      if (line.find(" \"" + title + "\": ") != std::string::npos) return window;
    }
    SleepSeconds(0.05);
  } while (NowSeconds() < end);
  return std::nullopt;
}

std::string VirtualDisplay::Title(const std::string& window) const {
  std::string title = Run("xdotool getwindowname " + window);
  while (!title.empty() && title.back() == '\n') title.pop_back();
  return title;
}

// ImageMagick writes the root window as a binary PPM: "P6 width height 255" and RGB bytes.
std::optional<Screenshot> VirtualDisplay::Shoot() const {
  const std::string ppm = Run("import -window root -depth 8 ppm:-");
  std::istringstream in(ppm);
  std::string magic;
  Screenshot shot;
  int maximum = 0;
  if (!(in >> magic >> shot.width >> shot.height >> maximum) || magic != "P6" || maximum != 255)
    return std::nullopt;
  // Drops just the one whitespace byte after 255, since pixel bytes may look like whitespace too.
  in.get();
  const std::size_t bytes = static_cast<std::size_t>(shot.width) * shot.height * 3;
  const std::size_t at = static_cast<std::size_t>(in.tellg());
  if (ppm.size() < at + bytes) return std::nullopt;
  shot.rgb.assign(ppm.begin() + static_cast<std::ptrdiff_t>(at),
                  ppm.begin() + static_cast<std::ptrdiff_t>(at + bytes));
  return shot;
}

// On a timeout the last picture taken comes back, ready or not; `ready` must also cope with an
// empty one.
Screenshot VirtualDisplay::ShootWhen(const std::function<bool(const Screenshot&)>& ready,
                                     double seconds) const {
  const double end = NowSeconds() + seconds;
  Screenshot shot;
  do {
    if (auto taken = Shoot()) shot = *taken;
    if (ready(shot)) break;
    SleepSeconds(0.05);
  } while (NowSeconds() < end);
  return shot;
}

// The keys go to whichever window has the focus, so it is set first.
void VirtualDisplay::Type(const std::string& window, const std::string& keys) const {
  Run("xdotool windowfocus " + window + " key " + keys);
}

std::optional<WindowGeometry> VirtualDisplay::Geometry(const std::string& window) const {
  std::istringstream lines(Run("xdotool getwindowgeometry --shell " + window));
  WindowGeometry g;
  int found = 0;
  for (std::string line; std::getline(lines, line);) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const int value = std::atoi(line.c_str() + equals + 1);
    if (key == "X") g.x = value, ++found;
    if (key == "Y") g.y = value, ++found;
    if (key == "WIDTH") g.width = value, ++found;
    if (key == "HEIGHT") g.height = value, ++found;
  }
  // A window that is gone prints no sizes, and a partial answer counts as none.
  if (found != 4) return std::nullopt;
  return g;
}

bool VirtualDisplay::RequestClose(const std::string& window) const {
  Display* display = XOpenDisplay(name_.c_str());
  if (display == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  // Expects a decimal id, as FindWindow gives.
  event.xclient.window = std::strtoul(window.c_str(), nullptr, 10);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // A nonzero status means only that the request was sent, not that the program closed.
  const Status sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XCloseDisplay(display);
  return sent != 0;
}

}  // namespace screen_test
