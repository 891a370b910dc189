#include "platform/linux/face/terminal_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "machine/screen/screen_converter.h"
#include "platform/linux/face/monotonic_clock.h"
#include "platform/linux/face/terminal_session.h"

namespace machine {

namespace {

// How long an ESC waits for the rest of an escape sequence before it counts as the Esc key.
constexpr std::int64_t kEscapeWaitMs = 25;
constexpr int kFallbackColumns = 80;
constexpr int kFallbackRows = 24;

}  // namespace

// Keys come from standard input when it is the terminal, otherwise from the controlling terminal.
std::unique_ptr<TerminalScreen> TerminalScreen::Open(const VideoCard& card) {
  int input = STDIN_FILENO;
  bool own = false;
  if (::isatty(input) != 1) {
    input = ::open("/dev/tty", O_RDONLY | O_CLOEXEC | O_NOCTTY);
    own = input >= 0;
  }
  std::unique_ptr<TerminalScreen> screen(new TerminalScreen(card, input, own));
  if (!terminal::Enter(input, STDOUT_FILENO)) return nullptr;
  screen->Measure();
  screen->Present();
  return screen;
}

TerminalScreen::~TerminalScreen() {
  terminal::Leave();
  if (ownInput_) ::close(inputFd_);
}

void TerminalScreen::Measure() {
  winsize size{};
  const bool known = ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
  picture_.Resize(known ? size.ws_col : kFallbackColumns, known ? size.ws_row : kFallbackRows);
}

void TerminalScreen::Present() {
  if (terminal::TakeResize()) Measure();
  picture_.Draw(ScreenConverter(card_), output_);
  output_.Flush();
}

void TerminalScreen::Output::Append(std::string_view text) {
  if (text.size() > kCapacity - length_) Flush();
  if (text.size() > kCapacity) {
    terminal::WriteAll(STDOUT_FILENO, text);
    return;
  }
  std::memcpy(buffer_ + length_, text.data(), text.size());
  length_ += text.size();
}

void TerminalScreen::Output::Flush() {
  terminal::WriteAll(STDOUT_FILENO, std::string_view(buffer_, length_));
  length_ = 0;
}

bool TerminalScreen::ReadInput(PcKeys& keys) {
  if (inputFd_ < 0) return false;
  char bytes[TerminalKeyDecoder::kCapacity];
  for (;;) {
    const ssize_t n = ::read(inputFd_, bytes, sizeof bytes);
    if (n > 0) {
      decoder_.Take(bytes, static_cast<std::size_t>(n), keys);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return n == 0 || errno == EAGAIN;  // with no byte waiting a raw read returns 0
    }
  }
}

// An ESC left alone long enough is the Esc key; it is settled before newer bytes join it.
void TerminalScreen::Pump(PcKeys& keys) {
  const std::int64_t now = MonotonicUs() / 1000;
  if (decoder_.Pending() && escapeSince_ != kNoEscape && now - escapeSince_ >= kEscapeWaitMs) {
    decoder_.Decode(keys, true);
  }
  if (!ReadInput(keys)) DropInput();
  if (!decoder_.Pending()) {
    escapeSince_ = kNoEscape;
  } else if (escapeSince_ == kNoEscape) {
    escapeSince_ = now;
  }
}

// A resize during the wait redraws at once; typed keys are gathered as they come.
void TerminalScreen::Wait(std::int64_t untilUs, PcKeys& keys) {
  constexpr std::int64_t kEscapeWaitUs = kEscapeWaitMs * 1000;
  for (std::int64_t now = MonotonicUs(); now < untilUs && !EndsWait(keys); now = MonotonicUs()) {
    // A lone ESC becomes the Esc key once it has waited long enough.
    const std::int64_t left =
        decoder_.Pending() && untilUs - now > kEscapeWaitUs ? kEscapeWaitUs : untilUs - now;
    const timespec timeout{static_cast<time_t>(left / 1'000'000), static_cast<long>(left % 1'000'000) * 1000};
    pollfd input{inputFd_, POLLIN, 0};
    const int ready = ::ppoll(&input, inputFd_ >= 0 ? 1 : 0, &timeout, nullptr);
    if (ready > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) DropInput();
    if (ready > 0 || decoder_.Pending()) Pump(keys);
    if (terminal::TakeResize()) {
      Measure();
      Present();
    }
  }
  Pump(keys);
}

// The terminal's input has gone: no more keys.
void TerminalScreen::DropInput() {
  if (ownInput_ && inputFd_ >= 0) ::close(inputFd_);
  inputFd_ = -1;
  ownInput_ = false;
}

bool TerminalScreen::HoldLine(std::string_view line) { return terminal::HoldLine(line); }

}  // namespace machine
