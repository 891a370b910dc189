// anipak.exe under Wine: the Windows naming (the file-name part upper-cased, ".EXE"), a program
// that plays, the same bytes as `anipak --target=windows` on Linux, and its input kept safe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tools/flicwriter/flic_writer.h"
#include "wine_support.h"

namespace windows_test {
namespace {

const std::string kBuilder = kWindowsBin + "/anipak.exe";

class WindowsBuilder : public WineTest {
 protected:
  std::string SampleCopy(const std::string& name) {
    const std::string path = Folder() + "/" + name;
    std::filesystem::copy_file(ANIPAK_SAMPLES_DIR "/real/hopper.fli", path);
    return path;
  }
};

TEST_F(WindowsBuilder, BuildsAProgramThatPlays) {
  const std::string flic = SampleCopy("anim.fli");
  const screen_test::Outcome built = RunWine({kBuilder, WindowsName(flic)});
  ASSERT_TRUE(built.finished);
  EXPECT_EQ(built.exitCode, 0) << built.output;
  EXPECT_EQ(built.output.rfind("ANIPAK (Varnok's Self-Viewing Flic Builder)  Rel 1.0  (03/29/94)\r\n"
                               "Windows build, an ANIPAK project release.\r\n\r\n",
                               0),
            0u)
      << built.output;
  const std::string program = Folder() + "/ANIM.EXE";
  EXPECT_NE(built.output.find("Creating " + WindowsName(program) + "...\r\n\r\n"), std::string::npos)
      << built.output;
  ASSERT_TRUE(std::filesystem::exists(program));
  EXPECT_EQ(std::filesystem::file_size(program),
            std::filesystem::file_size(kViewerStub) + std::filesystem::file_size(flic) + 4);
  const screen_test::Outcome played = RunWine({program, "/L1", "/S0"});
  ASSERT_TRUE(played.finished);
  EXPECT_EQ(played.exitCode, 0) << played.output;
  EXPECT_EQ(played.output, "");

  // The Linux builder writes the same program for this target.
  const screen_test::Outcome linux =
      screen_test::Child(ANIPAK_BIN_DIR "/anipak", {"--target=windows", flic, Folder() + "/linux"}, {})
          .Wait(20);
  ASSERT_TRUE(linux.finished);
  EXPECT_EQ(linux.exitCode, 0) << linux.output;
  EXPECT_TRUE(flicwriter::ReadFile(Folder() + "/LINUX.EXE") == flicwriter::ReadFile(program));
}

// The targets a builder's syntax text lists ("Targets: --target=linux (default), windows, dos"),
// the default first.
std::vector<std::string> ListedTargets(const std::string& output) {
  const std::string marker = "Targets: --target=";
  const std::size_t at = output.find(marker);
  if (at == std::string::npos) return {};
  std::string line = output.substr(at + marker.size());
  line = line.substr(0, line.find_first_of("\r\n"));
  const std::string defaultMark = " (default)";
  if (const std::size_t mark = line.find(defaultMark); mark != std::string::npos)
    line.erase(mark, defaultMark.size());
  std::vector<std::string> names;
  std::istringstream words(line);
  for (std::string name; std::getline(words, name, ',');)
    names.push_back(name.substr(name.find_first_not_of(' ')));
  return names;
}

// anipak.exe carries every stub the Linux anipak carries, lists them the same way (its own
// default first), and writes for each target the bytes the Linux anipak writes.
TEST_F(WindowsBuilder, WritesEveryTargetOfTheLinuxBuilderAlike) {
  const screen_test::Outcome linuxSyntax = screen_test::Child(ANIPAK_BIN_DIR "/anipak", {}, {}).Wait(20);
  const screen_test::Outcome windowsSyntax = RunWine({kBuilder});
  ASSERT_TRUE(linuxSyntax.finished && windowsSyntax.finished);
  std::vector<std::string> linuxTargets = ListedTargets(linuxSyntax.output);
  std::vector<std::string> windowsTargets = ListedTargets(windowsSyntax.output);
  ASSERT_GE(linuxTargets.size(), 2u) << linuxSyntax.output;
  ASSERT_FALSE(windowsTargets.empty()) << windowsSyntax.output;
  EXPECT_EQ(windowsTargets[0], "windows");
  std::sort(linuxTargets.begin(), linuxTargets.end());
  std::sort(windowsTargets.begin(), windowsTargets.end());
  EXPECT_EQ(windowsTargets, linuxTargets) << windowsSyntax.output;
  const std::string flic = SampleCopy("anim.fli");
  for (const std::string& target : linuxTargets) {
    // Output names the builders' naming keeps as they are: upper case, the target's extension.
    std::string name = target;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    name += target == "web" ? ".HTML" : ".EXE";
    const std::string windowsFile = Folder() + "/W_" + name;
    const std::string linuxFile = Folder() + "/L_" + name;
    const screen_test::Outcome built =
        RunWine({kBuilder, "--target=" + target, WindowsName(flic), WindowsName(windowsFile)});
    ASSERT_TRUE(built.finished);
    EXPECT_EQ(built.exitCode, 0) << target << ": " << built.output;
    const screen_test::Outcome linux =
        screen_test::Child(ANIPAK_BIN_DIR "/anipak", {"--target=" + target, flic, linuxFile}, {}).Wait(20);
    ASSERT_TRUE(linux.finished);
    EXPECT_EQ(linux.exitCode, 0) << target << ": " << linux.output;
    ASSERT_TRUE(std::filesystem::exists(windowsFile)) << target << ": " << built.output;
    ASSERT_TRUE(std::filesystem::exists(linuxFile)) << target << ": " << linux.output;
    EXPECT_TRUE(flicwriter::ReadFile(windowsFile) == flicwriter::ReadFile(linuxFile)) << target;
  }
}

// Backslashes separate folders on Windows: only the name behind the last one is upper-cased, and
// the temporary file is made in that folder.
TEST_F(WindowsBuilder, UpperCasesOnlyTheFileNamePartOfASecondName) {
  const std::string flic = SampleCopy("anim.fli");
  std::filesystem::create_directories(Folder() + "/out dir");
  const screen_test::Outcome built =
      RunWine({kBuilder, WindowsName(flic), WindowsName(Folder()) + "\\out dir\\movie.com"});
  ASSERT_TRUE(built.finished);
  EXPECT_EQ(built.exitCode, 0) << built.output;
  EXPECT_TRUE(std::filesystem::exists(Folder() + "/out dir/MOVIE.EXE")) << built.output;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder() + "/out dir"),
                          std::filesystem::directory_iterator()),
            1)
      << "no temporary file is left behind";
}

// The program is written under a temporary name and renamed over the old one.
TEST_F(WindowsBuilder, ReplacesAnOlderProgramOfTheName) {
  const std::string flic = SampleCopy("anim.fli");
  const std::string program = Folder() + "/ANIM.EXE";
  flicwriter::WriteFile(program, {'o', 'l', 'd'});
  const screen_test::Outcome built = RunWine({kBuilder, WindowsName(flic)});
  ASSERT_TRUE(built.finished);
  EXPECT_EQ(built.exitCode, 0) << built.output;
  EXPECT_EQ(std::filesystem::file_size(program),
            std::filesystem::file_size(kViewerStub) + std::filesystem::file_size(flic) + 4);
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(Folder()), std::filesystem::directory_iterator()), 2)
      << "the FLIC and the program, no temporary file";
}

// A FLIC named anim.exe would become ANIM.EXE, the same file on Windows' case-blind names.
TEST_F(WindowsBuilder, RefusesToWriteOverItsInput) {
  const std::string flic = SampleCopy("anim.exe");
  const flicwriter::Bytes before = flicwriter::ReadFile(flic);
  const screen_test::Outcome built = RunWine({kBuilder, WindowsName(flic)});
  ASSERT_TRUE(built.finished);
  EXPECT_EQ(built.exitCode, 1);
  EXPECT_NE(built.output.find("it is the FLIC file itself"), std::string::npos) << built.output;
  EXPECT_TRUE(flicwriter::ReadFile(flic) == before);
}

}  // namespace
}  // namespace windows_test
