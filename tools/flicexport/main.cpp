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
#include "tools/flicexport/animation_output.h"
#include "tools/flicexport/export_session.h"
#include "tools/flicexport/flic_info.h"
#include "tools/flicexport/output_file.h"
#include "tools/flicexport/png_writer.h"
#include "tools/outputs/error.h"

namespace {

// Turns the command line into an Options value, then loads the animation, plays it and writes what
// the chosen format asks for. Parse and its helpers return -1 to go on and an exit code of 0 or
// more to stop, which main passes straight on. Export hands animated formats to ExportAnimation
// whole; the other formats go through Play, whose callback writes each shown frame as it arrives.
// One error string, shared by the callback and the closing steps, keeps the first output failure,
// and it is reported only once the stream is closed.
constexpr const char* kUsageStart =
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
    "  --info        print the animation's facts as one JSON object\n";
constexpr const char* kUsageEnd =
    "  --force       replace an existing OUT that is not of the format written\n"
    "  --help        this text\n"
    "  --version     the release number\n";

enum class Format { Png, Raw, Native, Info, Gif, Apng, Webp, Video };

// The animation outputs, each written to the file named after its option.
constexpr struct {
  // The option text is also what SetMode records and what the usage lists, so a new row needs all
  // four fields to agree.
  const char* option;
  Format format;
  flicexport::AnimationFormat animation;
  const char* help;
} kAnimations[] = {
    {"--gif", Format::Gif, flicexport::AnimationFormat::kGif,
     "  --gif OUT     an animated GIF: 8-bit animations exactly, deeper ones quantized\n"},
    {"--apng", Format::Apng, flicexport::AnimationFormat::kApng,
     "  --apng OUT    an animated PNG, lossless, every delay to the millisecond\n"},
    {"--webp", Format::Webp, flicexport::AnimationFormat::kWebp,
     "  --webp OUT    an animated WebP, lossless, every delay to the millisecond\n"},
    {"--video", Format::Video, flicexport::AnimationFormat::kVideo,
     "  --video OUT   a video: .mp4 and .mkv (H.264) or .webm (VP9), every frame at\n"
     "                its own time\n"
     "  --crf N       the video's quality: 0 best, 51 (H.264) or 63 (VP9) smallest\n"},
};

std::string Usage() {
  std::string usage = kUsageStart;
  // An animation format that this build cannot write is left out here, and TakeMode skips it too,
  // so its option ends as unknown.
  for (const auto& a : kAnimations)
    if (flicexport::CanWrite(a.animation)) usage += a.help;
  return usage + kUsageEnd;
}

struct Options {
  Format format = Format::Png;
  flicexport::AnimationRequest animation;
  bool animationMode = false;
  std::string formatOption;  // the option that chose the format, empty for the default
  bool screen = false;
  bool ring = false;
  // -1 means not given, because 0 is a valid request that writes nothing. For passes, 0 itself
  // stands for not given.
  long frames = -1;
  long passes = 0;
  std::string file;
  std::string outDir;
};

// Always returns 1, so a caller can report and leave with a single return statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "Error: %s\n", message.c_str());
  return 1;
}

// Accepts a whole decimal number from 0 to 100000000. Empty text fails because end stays at text,
// "12x" because end stops at the x, and an overflowing number through errno, which must be cleared
// first. The upper limit also lets Export cast the result to 32 bits without loss. On failure
// value may already be overwritten, so callers read it only after a true result.
bool ParseCount(const char* text, long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text, &end, 10);
  return errno == 0 && end != text && *end == '\0' && value >= 0 && value <= 100000000;
}

// The output modes; one run writes one of them.
constexpr struct {
  const char* option;
  Format format;
} kModes[] = {
    {"--png", Format::Png}, {"--raw", Format::Raw}, {"--native", Format::Native}, {"--info", Format::Info}};

// Records the mode `a`; a second, different mode is an error (its exit code returned, else -1).
int SetMode(const std::string& a, Format format, Options& o) {
  // Repeating the same option passes: "--gif a --gif b" is no conflict, and the later name
  // replaces the earlier one.
  if (!o.formatOption.empty() && o.formatOption != a)
    return Fail(o.formatOption + " and " + a + " cannot be combined: one run writes one output (see --help)");
  o.format = format;
  o.formatOption = a;
  return -1;
}

// Takes `a` when it is a mode option (and an animation's output name after it).
bool TakeMode(int argc, char** argv, int& i, Options& o, int& exitCode) {
  // The result only says whether the argument was a mode option. A true result with exitCode at 0
  // or above still means that parsing must stop.
  const std::string a = argv[i];
  for (const auto& mode : kModes) {
    if (a != mode.option) continue;
    exitCode = SetMode(a, mode.format, o);
    return true;
  }
  for (const auto& mode : kAnimations) {
    if (a != mode.option || !flicexport::CanWrite(mode.animation)) continue;
    exitCode = SetMode(a, mode.format, o);
    if (exitCode < 0 && i + 1 >= argc) exitCode = Fail(a + " needs the name of the file to write");
    if (exitCode >= 0) return true;
    o.animationMode = true;
    o.animation.format = mode.animation;
    // Moves the caller's index onto the output name, so that Parse does not take it for FILE.
    o.animation.output = argv[++i];
    return true;
  }
  return false;
}

// Returns -1 when parsing succeeded, else the exit code.
int Parse(int argc, char** argv, Options& o) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    int exitCode = -1;
    if (a == "--help" || a == "-h") {
      std::fputs(Usage().c_str(), stdout);
      return 0;
    } else if (a == "--version") {
      std::printf("flicexport %s\n", kAnipakVersion);
      return 0;
    } else if (TakeMode(argc, argv, i, o, exitCode)) {
      if (exitCode >= 0) return exitCode;
    } else if (a == "--force") {
      o.animation.force = true;
    } else if (a == "--crf" && flicexport::CanWrite(flicexport::AnimationFormat::kVideo)) {
      long value = 0;
      // 63 is the widest limit of the two codecs. The output name may still follow, so the tighter
      // limit of 51 is checked in Export, once the name is known.
      if (i + 1 >= argc || !ParseCount(argv[i + 1], value) || value > 63)
        return Fail("--crf takes a quality from 0 to 51 (H.264) or 63 (VP9)");
      o.animation.crf = static_cast<int>(value);
      ++i;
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
      // A lone "-" is not an option: it falls through to the names, where as OUTDIR it selects
      // standard output.
      return Fail("unknown option " + a + " (see --help)");
    } else {
      positional.push_back(a);
    }
  }
  if (positional.empty()) {
    std::fputs(Usage().c_str(), stderr);
    return 1;
  }
  if (positional.size() > 2) {
    std::string extra;
    for (std::size_t i = 2; i < positional.size(); ++i) extra += " " + positional[i];
    return Fail("too many names:" + extra + " (flicexport takes FILE and at most one OUTDIR; see --help)");
  }
  o.file = positional[0];
  if (positional.size() == 2) o.outDir = positional[1];
  // With an animation option the output name was already consumed by TakeMode, so FILE is the only
  // name left to give.
  if (o.animationMode && positional.size() == 2)
    return Fail("too many names: " + positional[1] + " (" + o.formatOption +
                " writes the file named after it)");
  // Checked after the loop, so --crf may stand before or after --video.
  if (o.animation.crf >= 0 && o.animation.format != flicexport::AnimationFormat::kVideo)
    return Fail("--crf sets the quality of --video");
  return -1;
}

// The frame stream's file, OUTDIR/frames.rgb, or standard output for no OUTDIR or "-".
std::string StreamPath(const Options& o) {
  // An empty result stands for standard output; OpenStream and StreamName both rely on that.
  return o.outDir.empty() || o.outDir == "-" ? "" : o.outDir + "/frames.rgb";
}

std::string StreamName(const Options& o) {
  const std::string path = StreamPath(o);
  return path.empty() ? "standard output" : path;
}

std::FILE* OpenStream(const Options& o, std::string& error) {
  const std::string path = StreamPath(o);
  if (path.empty()) return stdout;
  std::error_code ec;
  // The error code is not looked at here: if the directory is missing, the fopen below fails and
  // gives the reason.
  std::filesystem::create_directories(o.outDir, ec);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) error = path + ": " + std::strerror(errno);
  return f;
}

// Where the PNG files went, for a run that was not told.
void ReportPngFiles(std::uint32_t count) {
  if (count == 0) {
    std::printf("No frame was shown; no PNG file written.\n");
  } else if (count == 1) {
    std::printf("Wrote frame_00000.png in the current directory.\n");
  } else {
    // Numbering starts at 0, so 12 files end at frame_00011.png.
    std::printf("Wrote frame_00000.png to frame_%05u.png (%u files) in the current directory.\n", count - 1,
                count);
  }
}

int Export(const Options& given) {
  Options o = given;
  // Must be noted before the default "." is filled in, since afterwards a given and a defaulted
  // directory look the same.
  const bool pngPlaceGiven = !o.outDir.empty();
  if (o.format == Format::Png && o.outDir.empty()) o.outDir = ".";

  flicexport::PlayRequest request;
  std::string error;
  if (!flicexport::LoadAnimation(o.file, request.flic, error)) return Fail(error);
  const std::vector<std::uint8_t>& flic = request.flic;
  // The header's first four bytes hold the file's size. A header saying 1000 with 800 bytes loaded
  // gives a warning only, and the export goes on.
  if (LoadS32(flic.data()) > static_cast<std::int64_t>(flic.size())) {
    std::fprintf(stderr, "Warning: %s is truncated: %zu of %d bytes\n", o.file.c_str(), flic.size(),
                 LoadS32(flic.data()));
  }
  // Animated formats end here: they get just the loaded bytes and the animation request, and open
  // their own output.
  if (o.animationMode) {
    if (o.animation.format == flicexport::AnimationFormat::kVideo && o.animation.crf > 51 &&
        o.animation.output.size() >= 5 &&
        o.animation.output.compare(o.animation.output.size() - 5, 5, ".webm") != 0)
      return Fail("--crf takes a quality from 0 to 51 for H.264");
    try {
      flicexport::ExportAnimation(flic, o.animation,
                                  [](const std::string& line) { std::printf("%s\n", line.c_str()); });
    } catch (const outputs::Error& e) {
      return Fail(e.what());
    }
    return 0;
  }
  request.passes = o.passes > 0 ? static_cast<std::uint32_t>(o.passes) : 1;
  // One pass shows records 0 to frames; without --ring the last of them is left out.
  const std::uint32_t frames = LoadU16(flic.data() + 6);
  if (o.format == Format::Info) {
    // The description uses only the first shown frame, so one is enough.
    request.maxFrames = 1;
  } else if (o.frames >= 0) {
    if (o.frames == 0) return 0;
    request.maxFrames = static_cast<std::uint32_t>(o.frames);
  } else if (o.passes == 0) {
    // With 10 frames in the header this asks for 10, or 11 with --ring. When --passes is given,
    // maxFrames keeps its default and the pass count decides the length.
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
  std::uint32_t written = 0;
  const flicexport::PlayResult result = flicexport::Play(request, [&](const flicexport::ShownFrame& f) {
    // After a failed write, later frames return at once, which keeps the first error message.
    if (!error.empty()) return;
    if (!haveFirst) {
      first = f;
      // The copy outlives the callback, so it keeps no pointers to the player's memory or palette;
      // only its plain fields are used later.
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
      // The palette follows each 8-bit frame: a 320 x 200 picture of 64000 bytes takes 64768 in
      // the stream.
      if (o.format == Format::Native && f.bitsPerPixel == 8)
        ok = ok && std::fwrite(f.dac, 1, 768, stream) == 768;
      if (!ok) error = StreamName(o) + ": " + std::strerror(errno);
    }
    ++written;
    if (progress && f.index % 16 == 0) std::fprintf(stderr, "\rframe %u", f.index);
  });
  if (progress) std::fputs("\r              \r", stderr);
  if (stream != nullptr && stream != stdout) {
    // A playback error counts as a failure too, so a partial frames.rgb is removed even when every
    // write succeeded.
    const bool failed = !error.empty() || !result.error.empty();
    const std::string closeFailure = flicexport::CloseOutput(stream, StreamPath(o), failed);
    if (error.empty() && !closeFailure.empty()) error = StreamPath(o) + ": " + closeFailure;
  }
  // Output is buffered, so a full disk or closed pipe may show up only at this flush.
  if (stream == stdout && std::fflush(stdout) != 0 && error.empty())
    error = StreamName(o) + ": " + std::strerror(errno);

  // A playback error comes before the viewer's reports and any write error, as the run itself
  // failed.
  if (!result.error.empty()) return Fail(result.error);
  // The viewer's own reports, as it writes them when playing (on stderr when stdout is the stream).
  std::FILE* reports = stream == stdout || o.format == Format::Info ? stderr : stdout;
  for (const std::string& line : result.consoleLines) std::fprintf(reports, "%s\n", line.c_str());
  if (!error.empty()) return Fail(error);
  if (result.exitCode != 0) return 1;
  if (o.format == Format::Info)
    std::printf("%s\n", flicexport::DescribeFlic(flic, haveFirst ? &first : nullptr).c_str());
  // Reached only after the error checks, so the count covers files that were written in full.
  if (o.format == Format::Png && !pngPlaceGiven) ReportPngFiles(written);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Whatever goes wrong ends in one error line, never in an abort.
  try {
    Options o;
    const int parsed = Parse(argc, argv, o);
    // 0 ends the run as well: --help and --version have already printed their text.
    if (parsed >= 0) return parsed;
    return Export(o);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
