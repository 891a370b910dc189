// ANIPAK_ASSERT's report on POSIX hosts (the Linux programs, the headless face the tests and tools
// run on): the line on standard error, then a trap.
#include <unistd.h>

#include "common/assert.h"

void ReportBrokenInvariant(const char* file, int line) {
  FixedString text = BrokenInvariantLine(file, line);
  text.Append('\n');
  // Nothing more can be done when the write fails: the trap follows either way.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text.CStr(), text.Length());
  __builtin_trap();
}
