// flicexport's failures: a file it cannot use gives one "Error: " line naming it; a viewer error
// shows the viewer's own report; both end with exit code 1.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/flicexport/export_animations.h"
#include "tests/flicexport/export_process.h"

namespace exporttest {
namespace {

struct BadFile {
  const char* name;
  const char* file;   // in the scratch directory
  std::size_t bytes;  // of a FLIC's start written there; 0: the file is not written
  bool flic;          // the bytes are a FLIC's, else text
};

void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

class UnusableFile : public testing::TestWithParam<BadFile> {};

TEST_P(UnusableFile, GivesOneErrorLineNamingTheFile) {
  const BadFile& c = GetParam();
  ScratchDir dir;
  if (c.bytes > 0) {
    Bytes bytes;
    if (c.flic) {
      bytes = MakeAnimation({"", 0xAF12, 64, 40, 8, 640, 480, 8}).file;
    } else {
      const std::string text(c.bytes, 'x');
      bytes.assign(text.begin(), text.end());
    }
    bytes.resize(c.bytes);
    flicwriter::WriteFile(dir / c.file, bytes);
  }
  for (const char* format : {"--raw", "--png", "--native", "--info"}) {
    SCOPED_TRACE(format);
    const ProcessResult r = RunFlicexport({format, c.file}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.empty()) << r.OutText();
    const std::vector<std::string> lines = Lines(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(lines[0].rfind("Error: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.file), std::string::npos) << lines[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableFile,
                         testing::Values(BadFile{"Missing", "missing.flc", 0, false},
                                         BadFile{"NotAFlic", "notes.txt", 4000, false},
                                         BadFile{"ShorterThanAHeader", "cut.flc", 100, true}),
                         [](const testing::TestParamInfo<BadFile>& info) { return info.param.name; });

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
  EXPECT_EQ(r.out.size(), 64u * 40 * 3);
}

}  // namespace
}  // namespace exporttest
