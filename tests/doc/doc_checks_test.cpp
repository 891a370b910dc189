// The documents kept true by tests: the architecture map names every folder of the tree, and each
// manual page names every option its program lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_command.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = ANIPAK_SOURCE_DIR;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The folders .gitignore leaves out at the top (lines such as "/build/" and "/build-*/"): build
// trees and logs, which are no part of the source.
bool IgnoredAtTop(const std::string& name) {
  std::istringstream lines(ReadText(kSource / ".gitignore"));
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 3 || line.front() != '/' || line.back() != '/') continue;
    const std::string pattern = line.substr(1, line.size() - 2);
    const std::size_t star = pattern.find('*');
    if (star == std::string::npos ? name == pattern : name.compare(0, star, pattern, 0, star) == 0)
      return true;
  }
  return false;
}

// The folders directly in `folder` (relative to the source root), as "folder/name/".
std::vector<std::string> FoldersIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kSource / folder)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory() || name.front() == '.') continue;
    if (folder.empty() && IgnoredAtTop(name)) continue;
    names.push_back((folder.empty() ? "" : folder + "/") + name + "/");
  }
  return names;
}

TEST(ArchitectureMap, NamesEveryTopLevelAndPlatformFolder) {
  const std::string map = ReadText(kSource / "doc" / "architecture.md");
  ASSERT_FALSE(map.empty()) << "doc/architecture.md is missing";
  std::vector<std::string> folders = FoldersIn("");
  const std::vector<std::string> platforms = FoldersIn("platform");
  folders.insert(folders.end(), platforms.begin(), platforms.end());
  EXPECT_GE(folders.size(), 10u + 6u);
  for (const std::string& folder : folders)
    EXPECT_NE(map.find("`" + folder), std::string::npos) << folder << " is not named in doc/architecture.md";
}

// A manual page as text: roff's escaped hyphens and font changes taken out.
std::string PageText(const std::string& program) {
  std::string page = ReadText(kSource / "doc" / "man" / (program + ".1"));
  page = std::regex_replace(page, std::regex(R"(\\f[BIRP])"), "");
  page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
  return std::regex_replace(page, std::regex(R"(\\&)"), "");
}

struct HelpCase {
  const char* name;     // the test's name
  const char* program;  // in the build's bin/ and doc/man/
  const char* request;  // what makes it list its options
  const char* option;   // how an option looks in that list
};

void PrintTo(const HelpCase& c, std::ostream* out) { *out << c.name; }

class ManualPage : public testing::TestWithParam<HelpCase> {};

TEST_P(ManualPage, NamesEveryOptionTheProgramLists) {
  const HelpCase& c = GetParam();
  const fs::path program = fs::path(ANIPAK_BIN_DIR) / c.program;
  if (!fs::exists(program)) GTEST_SKIP() << c.program << " is not built here";
  const testsupport::CommandOutcome help =
      testsupport::RunCommand("SDL_VIDEODRIVER=dummy '" + program.string() + "' '" + c.request + "'");
  ASSERT_EQ(help.exitCode, 0) << help.output;
  const std::string page = PageText(c.program);
  ASSERT_FALSE(page.empty()) << "doc/man/" << c.program << ".1 is missing";
  std::set<std::string> options;
  const std::regex option(c.option);
  for (auto it = std::sregex_iterator(help.output.begin(), help.output.end(), option);
       it != std::sregex_iterator(); ++it)
    options.insert((*it)[1].str());
  EXPECT_GE(options.size(), 3u) << help.output;
  for (const std::string& name : options)
    EXPECT_NE(page.find(name), std::string::npos) << name << " is not in doc/man/" << c.program << ".1";
}

// The viewer's options are a slash and letters (or ?), the tools' two hyphens and a word.
constexpr const char* kSlashOption = R"((?:^|[\s(])(/[A-Za-z?]+))";
constexpr const char* kDashOption = R"((?:^|[\s(])(--[a-z][a-z-]*))";

INSTANTIATE_TEST_SUITE_P(Programs, ManualPage,
                         testing::Values(HelpCase{"anivu", "anivu", "/?", kSlashOption},
                                         HelpCase{"anipak", "anipak", "--help", kDashOption},
                                         HelpCase{"flicexport", "flicexport", "--help", kDashOption},
                                         HelpCase{"flicmake", "flicmake", "--help", kDashOption}),
                         [](const testing::TestParamInfo<HelpCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
