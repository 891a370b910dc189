// flicexport: writes the frames an animation shows, or its facts, through the viewer's own core.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "anipak_version.h"
#include "common/little_endian.h"
#include "tools/flicexport/export_session.h"
#include "tools/flicexport/flic_info.h"
#include "tools/flicexport/png_writer.h"

namespace {

constexpr const char* kUsage =
    "Usage: flicexport [options] FILE [OUTDIR]\n"
    "FILE is a FLIC file (.fli, .flc) or a self-viewing program made by anipak.\n"
    "  --png         one PNG per shown frame, OUTDIR/frame_00000.png ... (default)\n"
    "  --raw         RGB frames (width x height x 3 bytes each) to OUTDIR/frames.rgb,\n"
    "                or to standard output when OUTDIR is - or absent\n"
    "  --native      the screen's own bytes for each frame, as --raw; 8-bit modes add\n"
    "                the 768-byte DAC table (6-bit values) after each frame\n"
    "  --screen      the whole screen instead of the animation's rectangle\n"
    "  --frames N    number of shown frames (default: one pass, records 0 to frames-1)\n"
    "  --ring        include the ring frame\n"
    "  --passes N    play N passes (every shown frame is written)\n"
    "  --info        print the animation's facts as one JSON object\n"
    "  --help        this text\n"
    "  --version     the release number\n";

enum class Format { Png, Raw, Native, Info };

struct Options {
  Format format = Format::Png;
  bool screen = false;
  bool ring = false;
  long frames = -1;
  long passes = 0;
  std::string file;
  std::string outDir;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "Error: %s\n", message.c_str());
  return 1;
}

bool ParseCount(const char* text, long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text, &end, 10);
  return errno == 0 && end != text && *end == '\0' && value >= 0 && value <= 100000000;
}

// Returns -1 when parsing succeeded, else the exit code.
int Parse(int argc, char** argv, Options& o) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--version") {
      std::printf("flicexport %s\n", kAnipakVersion);
      return 0;
    } else if (a == "--png") {
      o.format = Format::Png;
    } else if (a == "--raw") {
      o.format = Format::Raw;
    } else if (a == "--native") {
      o.format = Format::Native;
    } else if (a == "--info") {
      o.format = Format::Info;
    } else if (a == "--screen") {
      o.screen = true;
    } else if (a == "--ring") {
      o.ring = true;
    } else if (a == "--frames" || a == "--passes") {
      long value = 0;
      if (i + 1 >= argc || !ParseCount(argv[i + 1], value)) return Fail(a + " needs a number");
      (a == "--frames" ? o.frames : o.passes) = value;
      ++i;
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      return Fail("unknown option " + a + " (see --help)");
    } else {
      positional.push_back(a);
    }
  }
  if (positional.empty() || positional.size() > 2) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  o.file = positional[0];
  if (positional.size() == 2) o.outDir = positional[1];
  if (o.format == Format::Png && o.outDir.empty()) o.outDir = ".";
  return -1;
}

std::FILE* OpenStream(const Options& o, std::string& error) {
  if (o.outDir.empty() || o.outDir == "-") return stdout;
  std::error_code ec;
  std::filesystem::create_directories(o.outDir, ec);
  const std::string path = o.outDir + "/frames.rgb";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) error = path + ": " + std::strerror(errno);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  const int parsed = Parse(argc, argv, o);
  if (parsed >= 0) return parsed;

  flicexport::PlayRequest request;
  std::string error;
  if (!flicexport::LoadAnimation(o.file, request.flic, error)) return Fail(error);
  const std::vector<std::uint8_t>& flic = request.flic;
  if (LoadS32(flic.data()) > static_cast<std::int64_t>(flic.size())) {
    std::fprintf(stderr, "Warning: %s is truncated: %zu of %d bytes\n", o.file.c_str(), flic.size(),
                 LoadS32(flic.data()));
  }
  request.passes = o.passes > 0 ? static_cast<std::uint32_t>(o.passes) : 1;
  // One pass shows records 0 to frames; without --ring the last of them is left out.
  const std::uint32_t frames = LoadU16(flic.data() + 6);
  if (o.format == Format::Info) {
    request.maxFrames = 1;
  } else if (o.frames >= 0) {
    if (o.frames == 0) return 0;
    request.maxFrames = static_cast<std::uint32_t>(o.frames);
  } else if (o.passes == 0) {
    request.maxFrames = frames + (o.ring ? 1 : 0);
  }

  std::FILE* stream = nullptr;
  if (o.format == Format::Raw || o.format == Format::Native) {
    stream = OpenStream(o, error);
    if (stream == nullptr) return Fail(error);
  } else if (o.format == Format::Png) {
    std::error_code ec;
    std::filesystem::create_directories(o.outDir, ec);
    if (ec) return Fail(o.outDir + ": " + ec.message());
  }

  const bool progress = isatty(STDERR_FILENO) && o.format != Format::Info;
  flicexport::ShownFrame first;
  bool haveFirst = false;
  const flicexport::PlayResult result = flicexport::Play(request, [&](const flicexport::ShownFrame& f) {
    if (!error.empty()) return;
    if (!haveFirst) {
      first = f;
      first.memory = nullptr;
      first.dac = nullptr;
      haveFirst = true;
    }
    if (o.format == Format::Png) {
      char name[32];
      std::snprintf(name, sizeof name, "/frame_%05u.png", f.index);
      const std::uint32_t w = o.screen ? f.screenWidth : f.width;
      const std::uint32_t h = o.screen ? f.screenHeight : f.height;
      flicexport::WritePng(o.outDir + name, w, h, f.RgbBytes(o.screen), error);
    } else if (o.format != Format::Info) {
      const std::vector<std::uint8_t> bytes =
          o.format == Format::Raw ? f.RgbBytes(o.screen) : f.NativeBytes(o.screen);
      bool ok = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
      if (o.format == Format::Native && f.bitsPerPixel == 8)
        ok = ok && std::fwrite(f.dac, 1, 768, stream) == 768;
      if (!ok) error = "cannot write the frame stream";
    }
    if (progress && f.index % 16 == 0) std::fprintf(stderr, "\rframe %u", f.index);
  });
  if (progress) std::fputs("\r              \r", stderr);
  if (stream != nullptr && stream != stdout) std::fclose(stream);
  if (stream == stdout) std::fflush(stdout);

  if (!result.error.empty()) return Fail(result.error);
  // The viewer's own reports, as it writes them when playing (on stderr when stdout is the stream).
  std::FILE* reports = stream == stdout || o.format == Format::Info ? stderr : stdout;
  for (const std::string& line : result.consoleLines) std::fprintf(reports, "%s\n", line.c_str());
  if (!error.empty()) return Fail(error);
  if (result.exitCode != 0) return 1;
  if (o.format == Format::Info)
    std::printf("%s\n", flicexport::DescribeFlic(flic, haveFirst ? &first : nullptr).c_str());
  return 0;
}
