// flicmake: writes a FLIC animation from an animated GIF, PNG frames, or (as built) video and animated
// images through FFmpeg's libraries and libwebp.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "tools/flicmake/error.h"
#include "tools/flicmake/make_flic.h"

namespace {

// The option text is in three parts so that Usage can leave out the scaling lines when CanScale()
// is false; Parse then reports those two options as unknown.
constexpr const char* kOptions =
    "  --depth 8|16|24  bits per pixel (default 8: one palette of 256 colours;\n"
    "                   16: 5-5-5 hicolor; 24: truecolor)\n"
    "  --speed MS       show every frame MS milliseconds (default: the GIF's delays;\n"
    "                   PNG frames 40 ms)\n"
    "  --dither         dither when more than 256 colours are reduced to 256 (8 bits)\n"
    "  --fli            write the old FLI form (320x200, 8 bits)\n"
    "  --force          replace an existing OUTPUT that is not a FLIC\n"
    "  --fps N          take frames N times a second by presentation time (default:\n"
    "                   a video's own rate; animations keep each frame's delay)\n"
    "  --start T        begin at T seconds (such as 2.5 or 1:02.5)\n"
    "  --duration T     take T seconds\n";
constexpr const char* kScaleOptions =
    "  --size WxH       scale to W x H pixels, letterboxed in black to keep the shape\n"
    "  --fit vga        320x200 at 8 bits for the VGA's mode 13h, shown at 4:3\n";
constexpr const char* kEnd =
    "  --help           this text\n"
    "  --version        the program's version\n";

std::string Usage() {
  std::string inputs = "INPUT is one animated GIF";
  // The build macros are used here as plain values, so a build must define each as 0 or 1; leaving
  // one undefined would not compile.
  if (ANIPAK_WITH_WEBP) inputs += ", animated WebP";
  if (ANIPAK_WITH_FFMPEG) inputs += ", video (MP4, WebM, MKV, MOV, AVI...), APNG";
  std::string usage = "Usage: flicmake [options] INPUT... OUTPUT.flc\n" + inputs +
                      ",\nor PNG files, or one pattern such as frame%04d.png\n"
                      "(numbered from 0, or from 1, up to the first number missing).\n";
  usage += kOptions;
  if (flicmake::CanScale()) usage += kScaleOptions;
  return usage + kEnd;
}

// Returns the exit code, so that Parse and main can report and leave in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "Error: %s\n", message.c_str());
  return 1;
}

// A positive decimal number, such as 25 or 29.97.
bool ParseDecimal(const char* text, double max, double& value) {
  char* end = nullptr;
  // strtod alone would also take leading blanks, a sign, "inf" or "nan". The first character must
  // therefore be a digit, which means a half is written 0.5, not .5.
  if (*text < '0' || *text > '9') return false;
  value = std::strtod(text, &end);
  // The number must reach the end of the text, so 25fps fails at the f. An overflow comes back as
  // infinity and fails the upper bound.
  return *end == '\0' && value > 0 && value <= max;
}

// Seconds, as 2.5, 1:02.5 or 1:00:02.5.
bool ParseTime(const char* text, std::uint64_t& us) {
  double seconds = 0;
  const char* part = text;
  for (int fields = 0; fields < 3; ++fields) {
    char* end = nullptr;
    if (*part < '0' || *part > '9') return false;
    const double value = std::strtod(part, &end);
    // Each new field multiplies what came before by 60: 1:02.5 gives 1, then 1 * 60 + 2.5 = 62.5
    // seconds, stored as 62,500,000 microseconds.
    seconds = seconds * 60 + value;
    if (*end == '\0') {
      // Tested before the conversion, so that the microseconds fit the integer: the limit is 10^13
      // of them.
      if (seconds > 1e7) return false;
      us = static_cast<std::uint64_t>(seconds * 1e6 + 0.5);
      return true;
    }
    // Only the last field may have a fraction: 1.5:30 is refused because 1.5 differs from its
    // whole part, 1.
    if (*end != ':' || value != static_cast<double>(static_cast<long>(value))) return false;
    part = end + 1;
  }
  // Reached when a third field still ends in a colon, as in 1:2:3:4.
  return false;
}

// WxH, each from 1 to 65535.
bool ParseSize(const char* text, std::uint32_t& width, std::uint32_t& height) {
  unsigned long w = 0, h = 0;
  char* end = nullptr;
  if (*text < '0' || *text > '9') return false;
  w = std::strtoul(text, &end, 10);
  // The character after the x is tested by hand because strtoul would skip blanks there and accept
  // a minus sign.
  if (*end != 'x' || end[1] < '0' || end[1] > '9') return false;
  h = std::strtoul(end + 1, &end, 10);
  // An overflowing number comes back as the largest unsigned long and fails the 65535 bound. The
  // results are stored only after both sides have passed.
  if (*end != '\0' || w == 0 || h == 0 || w > 65535 || h > 65535) return false;
  width = static_cast<std::uint32_t>(w);
  height = static_cast<std::uint32_t>(h);
  return true;
}

bool ParseNumber(const char* text, unsigned long max, unsigned long& value) {
  char* end = nullptr;
  // strtoul accepts -1 and wraps it to a huge value, so a sign is refused here. Zero is accepted;
  // callers that can't use it must test for it.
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
    // A lone "-" counts as a file name, as does everything after "--". File names and options may
    // be mixed in any order.
    if (optionsDone || a.size() < 2 || a[0] != '-') {
      positional.push_back(a);
    } else if (a == "--") {
      optionsDone = true;
    } else if (a == "--help" || a == "-h") {
      std::fputs(Usage().c_str(), stdout);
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
    } else if (a == "--fps") {
      // The bounds test comes first, so argv[++i] is read only when a value follows. The increment
      // also keeps the loop from taking that value as a file name.
      if (i + 1 >= argc || !ParseDecimal(argv[++i], 1000, o.fps))
        return Fail("--fps takes frames a second, a number above 0 and up to 1000");
    } else if (a == "--start" || a == "--duration") {
      // Parsed into a local first, so the options change only when the time is valid. A start of 0
      // is accepted, a duration of 0 is not. emplace() makes the optional hold a value and returns
      // a reference to it, so both choices below can be assigned to.
      std::uint64_t us = 0;
      if (i + 1 >= argc || !ParseTime(argv[++i], us) || (a == "--duration" && us == 0))
        return Fail(a + " takes a time in seconds, such as 2.5 or 1:02.5" +
                    (a == "--duration" ? ", above 0" : ""));
      (a == "--start" ? o.startUs : o.durationUs.emplace()) = us;
    } else if (flicmake::CanScale() && a == "--size") {
      if (i + 1 >= argc || !ParseSize(argv[++i], o.width, o.height))
        return Fail("--size takes WIDTHxHEIGHT in pixels, such as 640x480");
    } else if (flicmake::CanScale() && a == "--fit") {
      if (i + 1 >= argc || std::string(argv[++i]) != "vga") return Fail("--fit takes vga");
      // The size travels in width and height as for --size; this flag lets MakeFlic insist on 8
      // bits.
      o.fitVga = true;
      o.width = 320;
      o.height = 200;
    } else if (a == "--depth" || a == "--speed") {
      unsigned long value = 0;
      const bool depth = a == "--depth";
      // The upper bound is only the first sieve: a depth of 12 passes 24 but is not one of the
      // three depths. The value is looked at without moving i, which is stepped past it at the end
      // of this branch.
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
  // At least one input and the output are needed. The usage text goes to stderr with exit code 1
  // here, but to stdout with 0 for --help.
  if (positional.size() < 2) {
    std::fputs(Usage().c_str(), stderr);
    return 1;
  }
  // The last name is the output and has to be taken off before the rest become the inputs.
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
    // Declared inside the try block, so it is destroyed before a handler below prints its message.
    flicmake::Progress progress;
    flicmake::MakeFlic(options, progress, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
  } catch (const flicmake::Error& e) {
    return Fail(e.what());
  } catch (const std::bad_alloc&) {
    // bad_alloc is itself a std::exception, so this handler must stay ahead of the general one.
    return Fail(options.output + ": not enough memory");
  } catch (const std::exception& e) {
    return Fail(options.output + ": " + e.what());
  }
  return 0;
}
