// flicexport's failures: a file it cannot use gives one "Error: " line naming it; a viewer error
// shows the viewer's own report; both end with exit code 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "tests/flicexport/export_animations.h"
#include "tests/flicexport/export_process.h"

namespace exporttest {
namespace {

// What the test puts at the file's path before the tools run. Nothing covers both a file that does
// not exist and a path outside the scratch directory, which the test must not write to.
enum class Make { Nothing, Text, FlicStart, Directory };

// One unusable input. The string in `file` is both the argument given to the tools and the text
// the error line must contain, so a tool has to repeat the name as it was typed.
struct BadFile {
  const char* name;
  const char* file;  // in the scratch directory, or an absolute path
  Make make;
  std::size_t bytes;  // of text or of a FLIC's start
};

void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

class UnusableFile : public testing::TestWithParam<BadFile> {};

// Both tools that read an animation end with one line and exit code 1, never with an abort.
TEST_P(UnusableFile, GivesOneErrorLineNamingTheFile) {
  const BadFile& c = GetParam();
  ScratchDir dir;
  Bytes bytes;
  if (c.make == Make::FlicStart) bytes = MakeAnimation({"", 0xAF12, 64, 40, 8, 640, 480, 8}).file;
  if (c.make == Make::Text) bytes.assign(c.bytes, 'x');
  // The minimum lets this shorten but not extend: a FLIC is cut to its first 100 bytes, the 4,000
  // bytes of text stay whole, and the empty vector of the other kinds stays empty.
  bytes.resize(std::min(bytes.size(), c.bytes));
  if (c.make == Make::Text || c.make == Make::FlicStart) flicwriter::WriteFile(dir / c.file, bytes);
  if (c.make == Make::Directory) std::filesystem::create_directory(dir / c.file);
  // The last entry, a file name with no mode, is the one form that flicbench is run with as well,
  // so a bad file gets six runs: five of flicexport and one of flicbench.
  const std::vector<std::vector<std::string>> runs = {
      {"--raw", c.file}, {"--png", c.file}, {"--native", c.file}, {"--info", c.file}, {c.file}};
  for (const auto& arguments : runs) {
    for (const char* tool : {"flicexport", "flicbench"}) {
      if (std::string(tool) == "flicbench" && arguments.size() > 1) continue;
      SCOPED_TRACE(std::string(tool) + " " + arguments.front());
      // The qualified name is needed: inside a test body, a plain Run finds testing::Test's own
      // private member first.
      const ProcessResult r =
          exporttest::Run(std::string(ANIPAK_BIN_DIR "/") + tool, arguments, dir.Path().string());
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_TRUE(r.out.empty()) << r.OutText();
      const std::vector<std::string> lines = Lines(r.err);
      // ASSERT, because the checks below read lines[0], which does not exist when standard error
      // stayed empty.
      ASSERT_EQ(lines.size(), 1u) << r.err;
      // With a start position of 0, rfind can match at the very beginning and nowhere else, so
      // this tests the prefix.
      EXPECT_EQ(lines[0].rfind("Error: ", 0), 0u) << lines[0];
      EXPECT_NE(lines[0].find(c.file), std::string::npos) << lines[0];
    }
  }
}

// The cut file ends at 100 bytes, inside the 128-byte header. /proc/self/mem is a Linux file that
// opens, but a read at offset 0 fails because nothing is mapped there, so it tests a failing read
// rather than a failing open.
INSTANTIATE_TEST_SUITE_P(Files, UnusableFile,
                         testing::Values(BadFile{"Missing", "missing.flc", Make::Nothing, 0},
                                         BadFile{"NotAFlic", "notes.txt", Make::Text, 4000},
                                         BadFile{"ShorterThanAHeader", "cut.flc", Make::FlicStart, 100},
                                         BadFile{"Directory", "flics", Make::Directory, 0},
                                         BadFile{"Unreadable", "/proc/self/mem", Make::Nothing, 0}),
                         [](const testing::TestParamInfo<BadFile>& info) { return info.param.name; });

// Wrong command lines: one line saying what is wrong, exit code 1, nothing written.
TEST(CommandLine, ConflictingModesAndExtraNamesAreErrors) {
  ScratchDir dir;
  flicwriter::WriteFile(dir / "anim.flc", MakeAnimation({"", 0xAF12, 64, 40, 8, 640, 480, 8}).file);
  // Errors that do not depend on how the tool was built. In the last one anim.flc is FILE and a is
  // OUTDIR, so the line names the rest, b and c.
  const struct {
    std::vector<std::string> arguments;
    std::string line;
  } cases[] = {
      {{"--png", "--raw", "anim.flc", "out"},
       "Error: --png and --raw cannot be combined: one run writes one output (see --help)"},
      {{"--native", "anim.flc", "--info"},
       "Error: --native and --info cannot be combined: one run writes one output (see --help)"},
      {{"anim.flc", "a", "b", "c"},
       "Error: too many names: b c (flicexport takes FILE and at most one OUTDIR; see --help)"},
  };
  // Options that exist in some builds; `built` skips the others. A --crf of 70 is above both
  // limits, while 60 would do for VP9 but not for the H.264 that the second message names.
  const struct {
    bool built;
    std::vector<std::string> arguments;
    std::string line;
  } animationCases[] = {
      {ANIPAK_WITH_FFMPEG != 0,
       {"--crf", "70", "--video", "a.mp4", "anim.flc"},
       "Error: --crf takes a quality from 0 to 51 (H.264) or 63 (VP9)"},
      {ANIPAK_WITH_FFMPEG != 0,
       {"--crf", "60", "--video", "a.mp4", "anim.flc"},
       "Error: --crf takes a quality from 0 to 51 for H.264"},
      {ANIPAK_WITH_FFMPEG != 0,
       {"--video", "a.avi", "anim.flc"},
       "Error: a.avi: --video writes .mp4, .webm or .mkv files"},
      {ANIPAK_WITH_FFMPEG != 0,
       {"--crf", "20", "--apng", "a.png", "anim.flc"},
       "Error: --crf sets the quality of --video"},
      {ANIPAK_WITH_GIF != 0,
       {"--gif", "a.gif", "anim.flc", "out"},
       "Error: too many names: out (--gif writes the file named after it)"},
      {ANIPAK_WITH_GIF != 0,
       {"--raw", "--gif", "a.gif", "anim.flc"},
       "Error: --raw and --gif cannot be combined: one run writes one output (see --help)"},
  };
  for (const auto& c : animationCases) {
    if (!c.built) continue;
    SCOPED_TRACE(c.line);
    const ProcessResult r = RunFlicexport(c.arguments, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(Lines(r.err), std::vector<std::string>{c.line});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ProcessResult r = RunFlicexport(c.arguments, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.empty()) << r.OutText();
    EXPECT_EQ(Lines(r.err), std::vector<std::string>{c.line});
  }
  // The one entry expected is anim.flc; an output left by a run above would raise the count. Run
  // deletes its .stderr file before it returns, so that file does not count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(CommandLine, RepeatedModeIsAccepted) {
  ScratchDir dir;
  flicwriter::WriteFile(dir / "anim.flc", MakeAnimation({"", 0xAF12, 64, 40, 8, 640, 480, 8}).file);
  const ProcessResult r = RunFlicexport({"--raw", "--raw", "anim.flc"}, dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Three frames of 64x40 pixels at three bytes each make 23,040 bytes; the ring frame is not
  // among them.
  EXPECT_EQ(r.out.size(), 3u * 64 * 40 * 3);
}

TEST(CommandLine, PngFilesWithoutOutdirAreNamedOnStandardOutput) {
  ScratchDir dir;
  flicwriter::WriteFile(dir / "anim.flc", MakeAnimation({"", 0xAF12, 64, 40, 8, 640, 480, 8}).file);
  const ProcessResult r = RunFlicexport({"anim.flc"}, dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Lines(r.OutText()),
            std::vector<std::string>{"Wrote frame_00000.png to frame_00002.png (3 files) in "
                                     "the current directory."});
  for (const char* name : {"frame_00000.png", "frame_00001.png", "frame_00002.png"})
    EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
}

// A full disk, made by a file-size limit of 5,120 bytes: the FLIC fits, a frame's output does not.
// The partial file is removed and the one error line gives the system's reason.
TEST(FullDisk, PartialOutputIsRemovedAndOneLineSaysWhy) {
  ScratchDir dir;
  flicwriter::Picture noise = flicwriter::Picture::Filled(64, 40, 1, 0);
  // The fixed seed gives the same noise in each run. The top byte is taken because the low bits of
  // such a generator repeat after short periods, and a repeating picture would compress too well
  // to reach the limit.
  std::uint32_t state = 12345;
  for (std::uint16_t y = 0; y < 40; ++y) {
    for (std::uint16_t x = 0; x < 64; ++x)
      noise.Row(y)[x] = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 24);
  }
  std::vector<std::uint8_t> rgb(768);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7);
  flicwriter::Flic flic;
  flic.width = 64;
  flic.height = 40;
  flic.records.resize(2);
  flic.records[0].chunks = {flicwriter::FullPalette256(rgb), flicwriter::ByteRun(noise)};
  const Bytes file = flicwriter::Serialize(flic);
  ASSERT_LT(file.size(), 5000u);
  flicwriter::WriteFile(dir / "noise.flc", file);
  // Reaching the limit raises SIGXFSZ, which kills a process by default. Ignoring it, a setting
  // that programs started by the shell inherit, makes the write fail with "File too large"
  // instead. The limit counts blocks of 512 bytes, so 10 is 5,120, and a raw frame of 7,680 bytes
  // cannot fit.
  const std::string limit = "trap '' XFSZ; ulimit -f 10;";
  const struct {
    const char* mode;
    const char* partial;
  } cases[] = {{"--png", "out/frame_00000.png"}, {"--raw", "out/frames.rgb"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const ProcessResult r = RunFlicexport({c.mode, "noise.flc", "out"}, dir, limit);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.empty()) << r.OutText();
    EXPECT_EQ(Lines(r.err),
              std::vector<std::string>{"Error: " + std::string(c.partial) + ": File too large"});
    // The directory itself must still exist, as is_empty throws when it does not. The second case
    // writes into the one that the first case left.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "out"));
  }
}

// A chunk of type 99 in the second frame of a VESA animation: the frame before it is exported, then
// the viewer's report, then exit code 1.
class ViewerError : public testing::Test {
 protected:
  void SetUp() override {
    flicwriter::Flic flic;
    flic.width = 64;
    flic.height = 40;
    flic.speed = 70;
    flic.records.resize(4);
    flic.records[0].chunks = {flicwriter::ByteRun(flicwriter::Picture::Filled(64, 40, 1, 3))};
    // Ten bytes of data after a six-byte chunk header give the "chunk size=16" of the report, and
    // records[1] is its frame 1, counted from zero.
    flic.records[1].chunks = {flicwriter::Raw(99, Bytes(10, 0))};
    flicwriter::WriteFile(dir_ / "bad.flc", flicwriter::Serialize(flic));
  }
  ScratchDir dir_;
  const std::vector<std::string> report_ = {"ERROR: Unrecognized chunk type, 99 in frame 1, chunk 1 of 3.",
                                            "2", "chunk type=99", "chunk size=16"};
};

TEST_F(ViewerError, ReportGoesToStandardOutputBesidePngFiles) {
  const ProcessResult r = RunFlicexport({"--png", "bad.flc", "png"}, dir_);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(Lines(r.OutText()), report_);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "png/frame_00000.png"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "png/frame_00001.png"));
}

TEST_F(ViewerError, ReportGoesToStandardErrorWhenFramesAreStreamed) {
  const ProcessResult r = RunFlicexport({"--raw", "bad.flc"}, dir_);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(Lines(r.err), report_);
  // Standard output carries pixels here, so exactly 7,680 bytes, frame 0, shows that no part of
  // the report was mixed into them.
  EXPECT_EQ(r.out.size(), 64u * 40 * 3);
}

}  // namespace
}  // namespace exporttest
