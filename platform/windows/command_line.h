// The parameters of a Windows command line. A Windows program receives its command line as one
// text; the parameters are the words after the program's name, split by the rules of the
// Microsoft C runtime, so that quoting works as users know it from other programs.
#pragma once

#include <cstdint>

namespace windows {

// Splits `line` (UTF-8, NUL-terminated, the program's name first) in place and stores the
// parameters after the program's name in `params`, at most `capacity` of them; returns how many
// there are. Words are separated by blanks and tabs; "..." groups a word with blanks in it, and
// "" inside quotes is one quote; 2n backslashes before a quote are n backslashes and the quote
// groups, 2n+1 are n backslashes and a literal quote; other backslashes are literal. The
// program's name ends at the first blank outside quotes and has no escapes.
std::uint32_t SplitCommandLine(char* line, char** params, std::uint32_t capacity);

// Enough room in `params` for every parameter of a line of `length` bytes.
inline std::uint32_t MaxParams(std::uint32_t length) { return length / 2 + 1; }

}  // namespace windows
