// ANIPAK_ASSERT's report on Windows (the tools built there with the core's checks on): the line on
// standard error, then a trap.
#include <windows.h>

#include "common/assert.h"

void ReportBrokenInvariant(const char* file, int line) {
  FixedString text = BrokenInvariantLine(file, line);
  text.Append("\r\n");
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.CStr(), text.Length(), &written, nullptr);
  __builtin_trap();
}
