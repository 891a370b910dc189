// Frame-exact: the export tool built for Windows (raw output only) gives, under Wine, the same
// bytes as the Linux build on the same files: one core, another compiler and ABI.
#include <gtest/gtest.h>

#include <filesystem>

#include "../screen/animations.h"
#include "tools/flicwriter/flic_writer.h"
#include "wine_support.h"

namespace windows_test {
namespace {

// The FLIC is given as a function, so it is read or built when its test runs, not when the cases
// are registered. Only lambdas without captures convert to this pointer.
struct ExportCase {
  const char* name;
  flicwriter::Bytes (*flic)();
};

// GoogleTest finds this by argument-dependent lookup; without it, a failing case would be shown as
// the raw bytes of the struct.
void PrintTo(const ExportCase& c, std::ostream* out) { *out << c.name; }

flicwriter::Bytes Sample(const std::string& file) {
  return flicwriter::ReadFile(ANIPAK_SAMPLES_DIR "/" + file);
}

class WindowsExport : public WineTest, public testing::WithParamInterface<ExportCase> {};

// Both builds read the one file written here and write to sibling folders, "linux" and "windows".
// The Linux run comes first and its result is the reference, so no expected frames are stored.
TEST_P(WindowsExport, NativeFramesAreTheLinuxBuildsBytes) {
  const std::string flic = Folder() + "/anim.flc";
  flicwriter::WriteFile(flic, GetParam().flic());
  const screen_test::Outcome linux =
      screen_test::Child(ANIPAK_BIN_DIR "/flicexport", {"--native", "--ring", flic, Folder() + "/linux"}, {})
          .Wait(30);
  ASSERT_TRUE(linux.finished);
  const screen_test::Outcome windows = RunWine({kWindowsBin + "/flicexport.exe", "--native", "--ring",
                                                WindowsName(flic), WindowsName(Folder() + "/windows")},
                                               30);
  ASSERT_TRUE(windows.finished);
  // Compared with the Linux code instead of 0: for the malformed files the test asks only that
  // both builds end alike.
  EXPECT_EQ(windows.exitCode, linux.exitCode) << windows.output;
  const flicwriter::Bytes expected = flicwriter::ReadFile(Folder() + "/linux/frames.rgb");
  const flicwriter::Bytes got = flicwriter::ReadFile(Folder() + "/windows/frames.rgb");
  // Two empty results would compare equal, so the reference must hold frames, for the malformed
  // files too.
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(got.size(), expected.size());
  // A plain truth check keeps GoogleTest from printing both buffers on a mismatch; the size check
  // above already gives the two lengths.
  EXPECT_TRUE(got == expected) << "the frames differ";
}

// The names end up in the test names, so they must be unique and without blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Animations, WindowsExport,
    testing::Values(ExportCase{"SampleFli", [] { return Sample("real/a.fli"); }},
                    ExportCase{"SampleFlc", [] { return Sample("real/2422.flc"); }},
                    ExportCase{"SampleSmall", [] { return Sample("real/hopper.fli"); }},
                    ExportCase{"Malformed", [] { return Sample("malformed/crash-5762152299364352.fli"); }},
                    ExportCase{"Overrun", [] { return Sample("malformed/fli_overrun.bin"); }},
                    ExportCase{"Svga8", [] { return screen_test::MovingAnimation(800, 600, 4, 10); }},
                    ExportCase{"Hicolor16", [] { return screen_test::CellPictureAnimation(640, 480, 16); }},
                    ExportCase{"Truecolor24",
                               [] { return screen_test::CellPictureAnimation(320, 200, 24); }}),
    [](const testing::TestParamInfo<ExportCase>& info) { return std::string(info.param.name); });

// PNG output, the default, needs a library the Windows build does without: one error line.
TEST_F(WineTest, ExportToolForWindowsRefusesPngOutput) {
  const std::string flic = Folder() + "/anim.fli";
  flicwriter::WriteFile(flic, Sample("real/hopper.fli"));
  // Neither --raw nor --native is given, so the default format applies. The same sample is
  // exported with --native in the SampleSmall case, so the input is not the reason for the
  // refusal.
  const screen_test::Outcome end =
      RunWine({kWindowsBin + "/flicexport.exe", WindowsName(flic), WindowsName(Folder() + "/png")}, 30);
  ASSERT_TRUE(end.finished);
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_NE(end.output.find("Error: this build writes no PNG files; use --raw or --native"),
            std::string::npos)
      << end.output;
}

}  // namespace
}  // namespace windows_test
