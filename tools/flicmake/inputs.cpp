// The command line's inputs as one frame source: a GIF alone, or PNG files named one by one or by a
// printf-style number pattern.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "tools/flicmake/error.h"
#include "tools/flicmake/frame_source.h"
#include "tools/flicmake/gif_source.h"
#include "tools/flicmake/png_source.h"
#if ANIPAK_WITH_FFMPEG
#include "tools/flicmake/ffmpeg_source.h"
#endif
#if ANIPAK_WITH_WEBP
#include "tools/flicmake/webp_source.h"
#endif

namespace flicmake {
namespace {

bool Exists(const std::string& path) {
  struct stat s;
  return stat(path.c_str(), &s) == 0;
}

// The part of a pattern before and after its one number conversion (%d, %4d, %04d); "%%" is a
// percent sign. Nothing when the text is not such a pattern.
struct Pattern {
  std::string before, after;
  int width = 0;
  bool zeros = false;
  std::string Name(long n) const {
    std::string digits = std::to_string(n);
    if (digits.size() < static_cast<std::size_t>(width))
      digits.insert(0, static_cast<std::size_t>(width) - digits.size(), zeros ? '0' : ' ');
    return before + digits + after;
  }
};

std::optional<Pattern> ParsePattern(const std::string& text) {
  Pattern p;
  bool found = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string& out = found ? p.after : p.before;
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    if (found) return std::nullopt;
    std::size_t j = i + 1;
    if (j < text.size() && text[j] == '0') {
      p.zeros = true;
      ++j;
    }
    for (; j < text.size() && text[j] >= '0' && text[j] <= '9' && p.width < 100; ++j)
      p.width = p.width * 10 + (text[j] - '0');
    if (j >= text.size() || text[j] != 'd') return std::nullopt;
    found = true;
    i = j;
  }
  if (!found) return std::nullopt;
  return p;
}

// Numbers from 0, or from 1 when there is no 0, up to the first one missing.
std::vector<std::string> Expand(const std::string& text, const Pattern& pattern) {
  long n = Exists(pattern.Name(0)) ? 0 : 1;
  std::vector<std::string> names;
  for (; Exists(pattern.Name(n)); ++n) {
    names.push_back(pattern.Name(n));
    if (names.size() > 65536) break;  // enough to tell that there are too many
  }
  if (names.empty())
    throw Error(text + ": no file matches (" + pattern.Name(0) + ", " + pattern.Name(1) + ")");
  return names;
}

void CheckReadable(const std::string& path) {
  struct stat s;
  if (stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode)) throw Error(path + ": is a directory");
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) throw Error(path + ": " + std::strerror(errno));
  std::fclose(f);
}

}  // namespace

std::unique_ptr<FrameSource> OpenInputs(const std::vector<std::string>& inputs) {
  std::vector<std::string> files = inputs;
  if (inputs.size() == 1 && !Exists(inputs[0])) {
    if (const std::optional<Pattern> pattern = ParsePattern(inputs[0])) files = Expand(inputs[0], *pattern);
  }
  for (const std::string& file : files) CheckReadable(file);
  const bool png = IsPngFile(files[0]);
  if (!png || IsAnimatedPng(files[0])) {
    if (files.size() > 1)
      throw Error(files[0] + (IsGifFile(files[0]) ? ": a GIF" : ": an animation") +
                  " must be the only input");
    if (IsGifFile(files[0])) return OpenGif(files[0]);
#if ANIPAK_WITH_WEBP
    if (IsWebpFile(files[0])) return OpenWebp(files[0]);
#endif
#if ANIPAK_WITH_FFMPEG
    return OpenWithFfmpeg(files[0]);
#endif
    if (!png) throw Error(files[0] + ": neither a GIF nor a PNG file");
  }
  for (const std::string& file : files) {
    if (IsGifFile(file)) throw Error(file + ": a GIF must be the only input");
  }
  return OpenPngs(std::move(files));
}

}  // namespace flicmake
