// Linux adaptation: DOS ends a program with 255 when Ctrl-Break is seen at a key read; on Linux
// Ctrl+C raises SIGINT. The handler only sets a flag (a handler can reach nothing but a
// process-wide flag); the key source turns it into the Ctrl-Break of the key queue.
#include "platform/linux/face/break_signal.h"

#include <signal.h>

namespace machine {

namespace {
volatile sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }
}  // namespace

void CatchInterruptAsBreak() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

bool InterruptPending() { return interrupted != 0; }

bool TakeInterrupt() {
  if (interrupted == 0) return false;
  interrupted = 0;
  return true;
}

}  // namespace machine
