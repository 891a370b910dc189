#include "platform/windows/command_line.h"

namespace windows {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The program's name: quotes group without escapes.
char* SkipProgramName(char* p) {
  bool quoted = false;
  for (; *p != '\0' && (quoted || !IsBlank(*p)); ++p) {
    if (*p == '"') quoted = !quoted;
  }
  return p;
}

}  // namespace

std::uint32_t SplitCommandLine(char* line, char** params, std::uint32_t capacity) {
  char* in = SkipProgramName(line);
  char* out = in;
  std::uint32_t count = 0;
  for (;;) {
    while (IsBlank(*in)) ++in;
    if (*in == '\0') return count;
    // Each word is written over the text it came from; it is never longer.
    char* word = out;
    bool quoted = false;
    while (*in != '\0' && (quoted || !IsBlank(*in))) {
      std::uint32_t backslashes = 0;
      while (*in == '\\') {
        ++backslashes;
        ++in;
      }
      if (*in == '"') {
        for (std::uint32_t i = 0; i < backslashes / 2; ++i) *out++ = '\\';
        if (backslashes % 2 == 1) {
          *out++ = '"';
        } else if (quoted && in[1] == '"') {
          *out++ = '"';
          ++in;
        } else {
          quoted = !quoted;
        }
        ++in;
      } else {
        for (std::uint32_t i = 0; i < backslashes; ++i) *out++ = '\\';
        if (backslashes == 0) *out++ = *in++;
      }
    }
    // The terminator may overwrite the blank that ended the word, never a byte still to read.
    const bool atEnd = *in == '\0';
    *out++ = '\0';
    if (!atEnd) ++in;
    if (count < capacity) params[count] = word;
    ++count;
    if (atEnd) return count;
  }
}

}  // namespace windows
