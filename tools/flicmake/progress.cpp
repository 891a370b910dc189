/*
 * Show redraws the line at most about every 100 ms, projecting the time left from the stage's
 * elapsed time, and Clear wipes it, after which the next Show draws at once.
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
  // The pointer is compared, not the text, so calls of one stage must pass the same pointer or the
  // clock restarts.
  if (stage != stage_) {
    stage_ = stage;
    begun_ = now;
  }
  if (shown_ && done != total && now - last_ < kInterval) return;
  last_ = now;
  shown_ = true;
  const double elapsed = std::chrono::duration<double>(now - begun_).count();
  const double left = done > 0 ? elapsed * static_cast<double>(total - done) / static_cast<double>(done) : 0;
  std::fprintf(stderr, "\r%s %zu/%zu frames, %.0f s left\033[K", stage, done, total, left);
  std::fflush(stderr);
}

void Progress::Clear() {
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}

}  // namespace flicmake
