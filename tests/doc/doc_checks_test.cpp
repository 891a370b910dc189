// The documents kept true by tests: the architecture map names every folder of the tree, and each
// manual page names every option its program lists.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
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

// A manual page as text: roff's escaped hyphens, font changes and zero-width marks taken out.
std::string PageText(const std::string& program) {
  const std::string page = ReadText(kSource / "doc" / "man" / (program + ".1"));
  std::string text;
  for (std::size_t i = 0; i < page.size(); ++i) {
    if (page[i] != '\\' || i + 1 == page.size()) {
      text += page[i];
    } else if (page[i + 1] == '-') {
      text += '-';
      ++i;
    } else if (page[i + 1] == 'f' && i + 2 < page.size()) {
      i += 2;
    } else if (page[i + 1] == '&') {
      ++i;
    } else {
      text += page[i];
    }
  }
  return text;
}

// The options a help text lists: words that start with `lead` ("--" or "/"), up to the first
// character that is neither a letter nor a hyphen (a slash option may also be "/?").
std::set<std::string> OptionsListed(const std::string& help, const std::string& lead) {
  std::set<std::string> options;
  for (std::size_t at = help.find(lead); at != std::string::npos; at = help.find(lead, at + 1)) {
    if (at > 0 && help[at - 1] != ' ' && help[at - 1] != '(' && help[at - 1] != '\n') continue;
    std::size_t end = at + lead.size();
    while (end < help.size() && (std::isalpha(static_cast<unsigned char>(help[end])) || help[end] == '-' ||
                                 (lead == "/" && help[end] == '?')))
      ++end;
    if (end > at + lead.size()) options.insert(help.substr(at, end - at));
  }
  return options;
}

struct HelpCase {
  const char* name;     // the test's name
  const char* program;  // in the build's bin/ and doc/man/
  const char* request;  // what makes it list its options
  const char* lead;     // how its options start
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
  const std::set<std::string> options = OptionsListed(help.output, c.lead);
  EXPECT_GE(options.size(), 2u) << help.output;  // at least the options that list and version
  for (const std::string& name : options)
    EXPECT_NE(page.find(name), std::string::npos) << name << " is not in doc/man/" << c.program << ".1";
}

INSTANTIATE_TEST_SUITE_P(Programs, ManualPage,
                         testing::Values(HelpCase{"anivu", "anivu", "/?", "/"},
                                         HelpCase{"anipak", "anipak", "--help", "--"},
                                         HelpCase{"flicexport", "flicexport", "--help", "--"},
                                         HelpCase{"flicmake", "flicmake", "--help", "--"}),
                         [](const testing::TestParamInfo<HelpCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
