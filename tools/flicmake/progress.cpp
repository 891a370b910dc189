/*
 * Draws and erases a status line at a limited rate; Show and Clear share a flag telling whether
 * there is text to wipe.
 */
#include "tools/flicmake/progress.h"

#include <unistd.h>

#include <cstdio>

namespace flicmake {

namespace {
constexpr auto kInterval = std::chrono::milliseconds(100);
}

Progress::Progress() : terminal_(isatty(STDERR_FILENO) == 1) {}

void Progress::Show(const char* stage, std::size_t done, std::size_t total) {
  if (!terminal_) return;
  const auto now = std::chrono::steady_clock::now();
  // The first and the final count skip the interval, so a stage ends showing its full total.
  if (shown_ && done != total && now - last_ < kInterval) return;
  last_ = now;
  shown_ = true;
  std::fprintf(stderr, "\r%s %zu/%zu frames\033[K", stage, done, total);
  std::fflush(stderr);
}

void Progress::Clear() {
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}

}  // namespace flicmake
