// flicbench: plays an animation through the viewer's own core on the headless machine as fast
// as it decodes (frame delay 0, nothing presented) and reports the frame rate of each run.
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "anipak_version.h"
#include "tools/flicexport/export_session.h"

namespace {

constexpr const char* kUsage =
    "Usage: flicbench [--passes N] [--runs R] FILE   (or --help, --version)\n"
    "Plays FILE (a FLIC or a self-viewing program) N passes (default 1) through the viewer's core\n"
    "with no frame delay and no presenting, R times (default 1), and prints one line per run:\n"
    "  frames SECONDS s FRAMES/S frames/s SCREEN_BYTES/S screen bytes/s\n"
    "where the screen bytes are frames x the visible screen's bytes.\n";

// Digits must fill the whole text: "12x" fails at the end check and an empty string fails because
// strtol consumed nothing. The upper limit keeps the later cast of passes to 32 bits exact. The
// value is overwritten even when the result is false.
bool ParseCount(const char* text, long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text, &end, 10);
  return errno == 0 && end != text && *end == '\0' && value >= 1 && value <= 2147483647L;
}

int Usage() {
  std::fputs(kUsage, stderr);
  return 1;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "Error: %s\n", message.c_str());
  return 1;
}

int Bench(int argc, char** argv) {
  long passes = 1;
  long runs = 1;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--passes" || arg == "--runs") {
      // The index moves only if another argument exists, since the left test short-circuits. So
      // "--runs" at the end of the line fails without reading past argv.
      if (i + 1 >= argc || !ParseCount(argv[++i], arg == "--passes" ? passes : runs))
        return Fail(arg + " needs a number from 1 up");
    } else if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--version") {
      std::printf("flicbench %s\n", kAnipakVersion);
      return 0;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Fail("unknown option " + arg + " (see --help)");
    } else if (!file.empty()) {
      return Fail("more than one FILE: " + file + " and " + arg + " (see --help)");
    } else {
      // A lone "-" also lands here as a file name, because an option needs at least two
      // characters.
      file = arg;
    }
  }
  if (file.empty()) return Usage();

  // Loading happens once, outside the runs, so reading FILE is not part of the measured time.
  flicexport::PlayRequest request;
  std::string error;
  if (!flicexport::LoadAnimation(file, request.flic, error)) return Fail(error);
  request.passes = static_cast<std::uint32_t>(passes);
  request.paced = false;

  for (long run = 0; run < runs; ++run) {
    std::uint64_t screenBytes = 0;
    // The clock spans the whole Play call, so its temporary file and the machine's setup count as
    // well as the decoding.
    const auto start = std::chrono::steady_clock::now();
    const flicexport::PlayResult result = flicexport::Play(request, [&](const flicexport::ShownFrame& frame) {
      // Widening the first factor makes the product 64-bit. A 640x480 16-bit screen adds 614400
      // bytes per frame, so a 32-bit sum would wrap after 6990 frames.
      screenBytes += std::uint64_t{frame.screenWidth} * frame.screenHeight * frame.BytesPerPixel();
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!result.error.empty()) {
      std::fprintf(stderr, "Error: %s: %s\n", file.c_str(), result.error.c_str());
      return 1;
    }
    // A run that shows nothing counts as failed even with exit code 0, as it has no frame rate to
    // report.
    if (result.exitCode != 0 || result.framesShown == 0) {
      for (const std::string& line : result.consoleLines) std::fprintf(stderr, "%s\n", line.c_str());
      std::fprintf(stderr, "Error: %s: the viewer ended with exit code %d after %u frames\n", file.c_str(),
                   result.exitCode, result.framesShown);
      return 1;
    }
    std::printf("%u frames %.6f s %.1f frames/s %.0f screen bytes/s\n", result.framesShown, seconds,
                result.framesShown / seconds, static_cast<double>(screenBytes) / seconds);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Whatever goes wrong ends in one error line, never in an abort.
  try {
    return Bench(argc, argv);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
