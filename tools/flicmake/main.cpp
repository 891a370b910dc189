// flicmake: writes a FLIC animation from an animated GIF or PNG frames.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "tools/flicmake/error.h"
#include "tools/flicmake/make_flic.h"

namespace {

constexpr const char* kUsage =
    "Usage: flicmake [options] INPUT... OUTPUT.flc\n"
    "INPUT is one animated GIF, or PNG files, or one pattern such as frame%04d.png\n"
    "(numbered from 0, or from 1, up to the first number missing).\n"
    "  --depth 8|16|24  bits per pixel (default 8: one palette of 256 colours;\n"
    "                   16: 5-5-5 hicolor; 24: truecolor)\n"
    "  --speed MS       show every frame MS milliseconds (default: the GIF's delays;\n"
    "                   PNG frames 40 ms)\n"
    "  --dither         dither when more than 256 colours are reduced to 256 (8 bits)\n"
    "  --fli            write the old FLI form (320x200, 8 bits)\n"
    "  --force          replace an existing OUTPUT that is not a FLIC\n"
    "  --help           this text\n"
    "  --version        the program's version\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "Error: %s\n", message.c_str());
  return 1;
}

bool ParseNumber(const char* text, unsigned long max, unsigned long& value) {
  char* end = nullptr;
  if (*text < '0' || *text > '9') return false;
  value = std::strtoul(text, &end, 10);
  return *end == '\0' && value <= max;
}

// Returns -1 when parsing succeeded, else the exit code.
int Parse(int argc, char** argv, flicmake::MakeOptions& o) {
  std::vector<std::string> positional;
  bool optionsDone = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (optionsDone || a.size() < 2 || a[0] != '-') {
      positional.push_back(a);
    } else if (a == "--") {
      optionsDone = true;
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--version") {
      std::printf("flicmake %s\n", ANIPAK_VERSION);
      return 0;
    } else if (a == "--dither") {
      o.dither = true;
    } else if (a == "--fli") {
      o.fli = true;
    } else if (a == "--force") {
      o.force = true;
    } else if (a == "--depth" || a == "--speed") {
      unsigned long value = 0;
      const bool depth = a == "--depth";
      if (i + 1 >= argc || !ParseNumber(argv[i + 1], depth ? 24 : 65535, value) ||
          (depth && value != 8 && value != 16 && value != 24) || (!depth && value == 0)) {
        return Fail(depth ? "--depth takes 8, 16 or 24" : "--speed takes milliseconds from 1 to 65535");
      }
      if (depth) {
        o.depth = static_cast<int>(value);
      } else {
        o.speedMs = static_cast<std::uint32_t>(value);
      }
      ++i;
    } else {
      return Fail("unknown option " + a + " (see --help)");
    }
  }
  if (positional.size() < 2) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  o.output = positional.back();
  positional.pop_back();
  o.inputs = std::move(positional);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  flicmake::MakeOptions options;
  const int parsed = Parse(argc, argv, options);
  if (parsed >= 0) return parsed;
  // A write past the file size limit is reported as a failed write, not ended by the signal.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    flicmake::Progress progress;
    flicmake::MakeFlic(options, progress, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
  } catch (const flicmake::Error& e) {
    return Fail(e.what());
  } catch (const std::bad_alloc&) {
    return Fail(options.output + ": not enough memory");
  } catch (const std::exception& e) {
    return Fail(options.output + ": " + e.what());
  }
  return 0;
}
