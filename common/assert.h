// ANIPAK_ASSERT(condition): an internal invariant of the core, checked where ANIPAK_ASSERTS is 1
// (the default: tests, tools, sanitizer and fuzz builds) and compiled away where it is 0 (the
// shipped viewers). A broken invariant stops the program on the spot through
// ReportBrokenInvariant, which the hosted face the program runs on defines: the core itself
// calls no library to say so. Never for bad input: input is handled, not asserted.
#pragma once

#include "common/fixed_string.h"

#ifndef ANIPAK_ASSERTS
#define ANIPAK_ASSERTS 1
#endif

// The line a face reports: "Broken invariant at FILE:LINE."
inline FixedString BrokenInvariantLine(const char* file, int line) {
  FixedString text("Broken invariant at ");
  text.Append(file).Append(':').AppendDecimal(line).Append('.');
  return text;
}

#if ANIPAK_ASSERTS
// Writes BrokenInvariantLine where the face's user sees errors and stops the program at once, as
// a fault does (no exit handler runs, a debugger or a fuzzer sees the fault). Defined once per
// host: platform/posix/ for the Linux programs and the headless face, platform/windows/ there.
[[noreturn]] void ReportBrokenInvariant(const char* file, int line);

#define ANIPAK_ASSERT(condition)                                 \
  do {                                                           \
    if (!(condition)) ReportBrokenInvariant(__FILE__, __LINE__); \
  } while (false)
#else
#define ANIPAK_ASSERT(condition) \
  do {                           \
  } while (false)
#endif
