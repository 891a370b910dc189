// Every failure is one "Error: " line naming the file, exit code 1, and no output file left behind;
// an existing output stays as it was.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <functional>

#include "tests/flicmake/flicmake_run.h"
#include "tests/flicmake/test_images.h"
#include "tools/flicwriter/flic_writer.h"

namespace flicmaketest {
namespace {

// Writes the most significant byte first, as PNG stores its numbers: 100000 becomes 00 01 86 A0.
void StoreU32Be(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

Bytes Grey(int width, int height) { return Bytes(static_cast<std::size_t>(width) * height, 77); }

// One failure. `prepare` fills the scratch directory and returns the arguments, with the output
// name last; a first argument of -c marks a shell command instead.
struct ErrorCase {
  const char* name;
  std::function<std::vector<std::string>(const ScratchDir&)> prepare;  // the arguments
  std::string message;                                                 // the error line, "Error: " left out
};

std::string PrintName(const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; }

// 65,536 names of one small PNG (links: a file may have only 65,000 hard links).
std::vector<std::string> TooManyFrames(const ScratchDir& dir) {
  // One real picture and 65,535 links make 65,536 names, one more than the 16-bit frame count can
  // hold. The links' target is relative, so it is looked up in the directory that holds the link.
  WritePng(dir / "f00000.png", 1, 1, PngKind::kGrey, Grey(1, 1));
  char name[16];
  for (int i = 1; i < 65536; ++i) {
    std::snprintf(name, sizeof name, "f%05d.png", i);
    std::filesystem::create_symlink("f00000.png", dir / name);
  }
  return {"f%05d.png", "out.flc"};
}

std::vector<std::string> BrokenGif(const ScratchDir& dir) {
  Gif gif{8, 8, Bytes(6, 0), {GifImage{0, 0, 8, 8, Bytes(64, 1), {}, 0, -1}}};
  WriteGif(dir / "cut.gif", gif);
  Bytes bytes = flicwriter::ReadFile(dir / "cut.gif");
  // A GIF ends with its image data, a zero byte that closes them and a trailer byte. Cutting six
  // bytes removes the last two and the end of the data, while the header stays readable, so the
  // failure comes while the image is read.
  bytes.resize(bytes.size() - 6);
  flicwriter::WriteFile(dir / "cut.gif", bytes);
  return {"cut.gif", "out.flc"};
}

std::vector<std::string> BrokenPng(const ScratchDir& dir) {
  WritePng(dir / "bad.png", 16, 16, PngKind::kGrey, Grey(16, 16));
  Bytes bytes = flicwriter::ReadFile(dir / "bad.png");
  // Counted from the end there are 12 bytes of the IEND chunk, 4 of the IDAT chunk's CRC and 4 of
  // the zlib checksum, so this flips the first byte of that checksum. The pixels still unpack, but
  // the final comparison fails.
  bytes[bytes.size() - 20] ^= 0xFF;  // inside the image data, whose check value then fails
  flicwriter::WriteFile(dir / "bad.png", bytes);
  return {"bad.png", "out.flc"};
}

std::vector<std::string> MixedSizes(const ScratchDir& dir) {
  WritePng(dir / "a.png", 4, 4, PngKind::kGrey, Grey(4, 4));
  // Only the width differs, and the error must name this file, not the first one, which sets the
  // size.
  WritePng(dir / "b.png", 5, 4, PngKind::kGrey, Grey(5, 4));
  return {"a.png", "b.png", "out.flc"};
}

std::vector<std::string> Sized(const ScratchDir& dir, int width, int height, const char* depth) {
  WritePng(dir / "big.png", width, height, PngKind::kGrey, Grey(width, height));
  return {"--depth", depth, "big.png", "out.flc"};
}

// A PNG whose header says 100000x100000 (its one pixel of data is never reached).
std::vector<std::string> HugePng(const ScratchDir& dir) {
  WritePng(dir / "huge.png", 1, 1, PngKind::kGrey, Grey(1, 1));
  Bytes bytes = flicwriter::ReadFile(dir / "huge.png");
  for (const std::size_t at : {16u, 20u}) StoreU32Be(&bytes[at], 100000);  // IHDR width, height
  // The header's CRC covers the chunk type and 13 data bytes, 17 in all from offset 12, and is
  // stored at offset 29. It must match the new size, or the file would count as broken before its
  // size is looked at. Cut to 16 bits, 100000 would be reported as 34464.
  StoreU32Be(&bytes[29], static_cast<std::uint32_t>(crc32(0, &bytes[12], 17)));
  flicwriter::WriteFile(dir / "huge.png", bytes);
  return {"huge.png", "out.flc"};
}

// One small PNG and the options before it.
std::vector<std::string> WithOptions(const ScratchDir& dir, std::vector<std::string> options) {
  WritePng(dir / "a.png", 4, 4, PngKind::kGrey, Grey(4, 4));
  options.insert(options.end(), {"a.png", "out.flc"});
  return options;
}

// A file size limit below the animation's size makes the writes fail as on a full disk.
std::vector<std::string> WriteFails(const ScratchDir& dir) {
  WritePng(dir / "noise.png", 64, 64, PngKind::kRgb, [] {
    Bytes b(64 * 64 * 3);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 7919 % 251);
    return b;
  }());
  // The limit is 4 blocks of 512 bytes, 2,048 in all, against 12,288 bytes of pixels, and it is
  // set after the PNG has been written. SIGXFSZ is not ignored by this command, so an exit code of
  // 1 needs flicmake itself to outlive that signal.
  return {"-c", "ulimit -f 4 && exec '" ANIPAK_BIN_DIR "/flicmake' --depth 24 noise.png out.flc"};
}

class FlicmakeErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(FlicmakeErrors, OneErrorLineExitOneAndNoOutput) {
  const ScratchDir dir;
  const std::vector<std::string> args = GetParam().prepare(dir);
  // Listed after `prepare` and before the run, so the comparison at the end finds a leftover
  // output or temporary file as well as a deleted input.
  const std::vector<std::string> before = FilesIn(dir);
  const bool shell = args.front() == "-c";
  const ProcessResult run = shell ? exporttest::Run("sh", args, dir.Path().string()) : RunFlicmake(args, dir);
  EXPECT_EQ(run.exitCode, 1);
  // Compares the whole of standard error, so a second line or a warning before the error fails
  // too.
  EXPECT_EQ(run.err, "Error: " + GetParam().message + "\n");
  EXPECT_EQ(FilesIn(dir), before);
}

// The size cases also check the hint. 801x600 is one pixel too wide for depth 16 but fits depth 8;
// 700x500 fits the 800x600 of depth 16; 1025x2 fits no depth, so scaling is offered, in builds
// with FFmpeg. There the square of 100000 becomes 768x768, as the height is limited to 768.
INSTANTIATE_TEST_SUITE_P(
    Failures, FlicmakeErrors,
    testing::Values(
        ErrorCase{"MissingInput",
                  [](const ScratchDir&) {
                    return std::vector<std::string>{"none.gif", "out.flc"};
                  },
                  "none.gif: No such file or directory"},
        ErrorCase{"DirectoryInput",
                  [](const ScratchDir&) {
                    return std::vector<std::string>{".", "out.flc"};
                  },
                  ".: is a directory"},
        ErrorCase{"PatternMatchesNothing",
                  [](const ScratchDir&) {
                    return std::vector<std::string>{"f%03d.png", "out.flc"};
                  },
                  "f%03d.png: no file matches (f000.png, f001.png)"},
        ErrorCase{"BrokenGif", BrokenGif, "cut.gif: broken GIF: Failed to read from given file"},
        ErrorCase{"BrokenPng", BrokenPng, "bad.png: broken PNG: IDAT: incorrect data check"},
        ErrorCase{"MixedSizes", MixedSizes, "b.png: 5x4 differs from the 4x4 of the first frame"},
        ErrorCase{"TooManyFrames", TooManyFrames, "f%05d.png: 65536 frames, more than 65,535"},
        ErrorCase{
            "TooLargeForDepth16", [](const ScratchDir& d) { return Sized(d, 801, 600, "16"); },
            "big.png: 801x600 is larger than the viewer shows at depth 16 (800x600 at most); --depth 8 fits"},
        ErrorCase{"TooLargeForDepth24", [](const ScratchDir& d) { return Sized(d, 700, 500, "24"); },
                  "big.png: 700x500 is larger than the viewer shows at depth 24 (640x480 at most); --depth "
                  "16 fits"},
        ErrorCase{
            "TooLargeForAnyDepth", [](const ScratchDir& d) { return Sized(d, 1025, 2, "8"); },
            std::string("big.png: 1025x2 is larger than the viewer shows at depth 8 (1024x768 at most)") +
                (ANIPAK_WITH_FFMPEG ? "; --size 1024x2 fits" : "")},
        ErrorCase{
            "SizeAsReadBeyond16Bits", HugePng,
            std::string(
                "huge.png: 100000x100000 is larger than the viewer shows at depth 8 (1024x768 at most)") +
                (ANIPAK_WITH_FFMPEG ? "; --size 768x768 fits" : "")},
        ErrorCase{"FpsZero",
                  [](const ScratchDir& d) {
                    // Zero is the end of the range that is left out; dividing by it would give no
                    // frame time.
                    return WithOptions(d, {"--fps", "0"});
                  },
                  "--fps takes frames a second, a number above 0 and up to 1000"},
        ErrorCase{"StartNotATime",
                  [](const ScratchDir& d) {
                    // The minutes are valid and the seconds are not, so a reader that stops at the
                    // first bad character would wrongly accept this.
                    return WithOptions(d, {"--start", "1:x"});
                  },
                  "--start takes a time in seconds, such as 2.5 or 1:02.5"},
        ErrorCase{"DurationZero",
                  [](const ScratchDir& d) {
                    return WithOptions(d, {"--duration", "0"});
                  },
                  "--duration takes a time in seconds, such as 2.5 or 1:02.5, above 0"},
        ErrorCase{"StartPastTheEnd",
                  [](const ScratchDir& d) {
                    // A single still picture lasts 0.040 s here, so five seconds lie past its end.
                    return WithOptions(d, {"--start", "5"});
                  },
                  "--start 5.000 s is past the animation's end at 0.040 s"},
        ErrorCase{"SizeWithoutHeight",
                  [](const ScratchDir& d) {
                    // Without FFmpeg the option does not exist, so the same arguments give a
                    // different error line.
                    return WithOptions(d, {"--size", "10x"});
                  },
                  ANIPAK_WITH_FFMPEG ? "--size takes WIDTHxHEIGHT in pixels, such as 640x480"
                                     : "unknown option --size (see --help)"},
        ErrorCase{"FitNotVga",
                  [](const ScratchDir& d) {
                    return WithOptions(d, {"--fit", "ega"});
                  },
                  ANIPAK_WITH_FFMPEG ? "--fit takes vga" : "unknown option --fit (see --help)"},
        ErrorCase{"UnreadableVideo",
                  [](const ScratchDir& d) {
                    flicwriter::WriteFile(d / "notes.mp4", Bytes(4000, 'x'));  // text, named as a video
                    return std::vector<std::string>{"notes.mp4", "out.flc"};
                  },
                  ANIPAK_WITH_FFMPEG
                      ? "notes.mp4: neither a GIF, PNG, WebP nor a video file libavformat reads "
                        "(Invalid data found when processing input)"
                      : "notes.mp4: neither a GIF nor a PNG file"},
        ErrorCase{"OutputIsNotAFlic",
                  [](const ScratchDir& d) {
                    // The last name is taken as the output, as happens when a list of inputs is
                    // given and the output is forgotten. The picture already there must not be
                    // overwritten.
                    WritePng(d / "g0.png", 4, 4, PngKind::kGrey, Grey(4, 4));
                    WritePng(d / "g1.png", 4, 4, PngKind::kGrey, Grey(4, 4));
                    return std::vector<std::string>{"g0.png", "g1.png"};
                  },
                  "g1.png: exists and is not a FLIC file; --force replaces it"},
        ErrorCase{"FullDisk",
                  [](const ScratchDir& d) {
                    // /dev/full is a Linux device that opens normally and fails each write for
                    // lack of space, so the error arises while writing.
                    WritePng(d / "a.png", 4, 4, PngKind::kGrey, Grey(4, 4));
                    return std::vector<std::string>{"a.png", "/dev/full"};
                  },
                  "/dev/full: No space left on device"},
        ErrorCase{"WriteBeyondTheFileSizeLimit", WriteFails, "out.flc: File too large"}),
    PrintName);

TEST(FlicmakeErrors, FailureKeepsAnExistingOutput) {
  const ScratchDir dir;
  // Three bytes that are not a FLIC. The run fails on its input, and the file must keep these
  // bytes; the listing below shows that no temporary file stays beside it.
  flicwriter::WriteFile(dir / "out.flc", Bytes{1, 2, 3});
  const ProcessResult run = RunFlicmake({"none.png", "out.flc"}, dir);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(flicwriter::ReadFile(dir / "out.flc"), (Bytes{1, 2, 3}));
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"out.flc"});
}

// A FLIC (or an empty file) is replaced without a word; any other file with --force.
TEST(FlicmakeErrors, OutputIsReplacedWhenAFlicOrForced) {
  const ScratchDir dir;
  WritePng(dir / "g0.png", 4, 4, PngKind::kGrey, Grey(4, 4));
  WritePng(dir / "g1.png", 4, 4, PngKind::kGrey, Grey(4, 4));
  flicwriter::WriteFile(dir / "empty.flc", Bytes{});
  // The order matters: the forced run turns g1.png into a FLIC, which is why the second run may
  // replace it without --force. Its name still ends in .png, so the contents decide and not the
  // name.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"g0.png", "--force", "g1.png"}, {"g0.png", "g1.png"}, {"g0.png", "empty.flc"}}) {
    const ProcessResult run = RunFlicmake(args, dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const Bytes written = flicwriter::ReadFile(dir / args.back());
    // ASSERT, because bytes 4 and 5 are read next. They hold the file type with the low byte
    // first: 0x12 | 0xAF << 8 is 0xAF12.
    ASSERT_GE(written.size(), 128u);
    EXPECT_EQ(written[4] | written[5] << 8, 0xAF12);
  }
}

// A PNG as output would otherwise get the "exists and is not a FLIC file" line with its advice to
// use --force. The different message here shows that the comparison with the inputs comes first.
TEST(FlicmakeErrors, OutputThatIsAnInputIsRefused) {
  const ScratchDir dir;
  WritePng(dir / "a.png", 4, 4, PngKind::kGrey, Grey(4, 4));
  const ProcessResult run = RunFlicmake({"a.png", "a.png"}, dir);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "Error: a.png: the output is also an input\n");
  EXPECT_EQ(flicwriter::ReadFile(dir / "a.png").size(), std::filesystem::file_size(dir / "a.png"));
}

}  // namespace
}  // namespace flicmaketest
