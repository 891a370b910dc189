// ANIPAK_ASSERT(condition): an internal invariant of the core, checked where ANIPAK_ASSERTS is 1
// (the default: tests, tools, sanitizer and fuzz builds) and compiled away where it is 0 (the
// shipped viewer). A broken invariant stops the program on the spot, with no library call, so
// the check works on every target. Never for bad input: input is handled, not asserted.
#pragma once

#ifndef ANIPAK_ASSERTS
#define ANIPAK_ASSERTS 1
#endif

#if ANIPAK_ASSERTS
#define ANIPAK_ASSERT(condition)        \
  do {                                  \
    if (!(condition)) __builtin_trap(); \
  } while (false)
#else
#define ANIPAK_ASSERT(condition) \
  do {                           \
  } while (false)
#endif
