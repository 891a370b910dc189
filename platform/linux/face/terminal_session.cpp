// The saved terminal state lives in one process-wide record: signal handlers and atexit
// functions can reach nothing else. Everything Leave does is async-signal-safe (write,
// tcsetattr, sigaction).
#include "platform/linux/face/terminal_session.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>

namespace machine::terminal {

namespace {

// Signals that end the process: the terminal is given back before the signal's own action.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr std::size_t kSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

// Alternate screen on, cursor hidden, colours reset; and the reverse.
constexpr std::string_view kTakeOver = "\x1B[?1049h\x1B[?25l\x1B[0m";
constexpr std::string_view kGiveBack = "\x1B[0m\x1B[?25h\x1B[?1049l";

constexpr std::size_t kHeldCapacity = 65536;

struct Saved {
  volatile sig_atomic_t active = 0;
  // Set by Enter; zero-initialised like the rest, so the record takes no room in the program file.
  int controlFd = 0;  // where the terminal's modes are set
  int outputFd = 0;
  termios modes{};
  struct sigaction endingActions[kSignalCount] {};
  struct sigaction resizeAction {};
  bool exitHookSet = false;
};

Saved saved;
char held[kHeldCapacity];
volatile sig_atomic_t heldLength = 0;
volatile sig_atomic_t resized = 0;

// Leave puts the signal's former action back; raised again, it takes that action as soon as
// this handler returns.
void OnEndingSignal(int signal) {
  Leave();
  ::raise(signal);
}

void OnResize(int) { resized = 1; }

void LeaveAtExit() { Leave(); }

}  // namespace

void WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd, POLLOUT, 0};
      ::poll(&ready, 1, 100);
    } else if (!(n < 0 && errno == EINTR)) {
      return;  // the terminal is gone
    }
  }
}

bool Enter(int inputFd, int outputFd) {
  if (saved.active != 0) return true;
  if (::isatty(outputFd) != 1) return false;
  saved.outputFd = outputFd;
  saved.controlFd = inputFd >= 0 ? inputFd : outputFd;
  if (::tcgetattr(saved.controlFd, &saved.modes) != 0) return false;
  termios raw = saved.modes;
  ::cfmakeraw(&raw);
  raw.c_cc[VMIN] = 0;  // reads return at once with what is there
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(saved.controlFd, TCSANOW, &raw) != 0) return false;

  struct sigaction ending {};
  ending.sa_handler = OnEndingSignal;
  sigemptyset(&ending.sa_mask);
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    sigaction(kEndingSignals[i], nullptr, &saved.endingActions[i]);
    // A signal the user chose to ignore (nohup) stays ignored.
    if (saved.endingActions[i].sa_handler != SIG_IGN) sigaction(kEndingSignals[i], &ending, nullptr);
  }
  struct sigaction resize {};
  resize.sa_handler = OnResize;
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, &saved.resizeAction);
  if (!saved.exitHookSet) {
    std::atexit(LeaveAtExit);
    saved.exitHookSet = true;
  }
  saved.active = 1;
  WriteAll(outputFd, kTakeOver);
  return true;
}

void Leave() {
  if (saved.active == 0) return;
  saved.active = 0;
  WriteAll(saved.outputFd, kGiveBack);
  ::tcsetattr(saved.controlFd, TCSADRAIN, &saved.modes);
  for (std::size_t i = 0; i < kSignalCount; ++i)
    sigaction(kEndingSignals[i], &saved.endingActions[i], nullptr);
  sigaction(SIGWINCH, &saved.resizeAction, nullptr);
  const auto length = static_cast<std::size_t>(heldLength);
  heldLength = 0;
  WriteAll(saved.outputFd, std::string_view(held, length));
}

bool HoldLine(std::string_view line) {
  const auto length = static_cast<std::size_t>(heldLength);
  if (line.size() + 1 > kHeldCapacity - length) return false;
  for (std::size_t i = 0; i < line.size(); ++i) held[length + i] = line[i];
  held[length + line.size()] = '\n';
  heldLength = static_cast<sig_atomic_t>(length + line.size() + 1);
  return true;
}

bool TakeResize() {
  if (resized == 0) return false;
  resized = 0;
  return true;
}

}  // namespace machine::terminal
