/*
 * Runs Windows programs in a Wine session that was started beforehand and described in a small
 * key=value file. The file is read once per process, and its display and prefix go into the
 * environment of each program started. A test's SetUp must come first, since it skips the test
 * when the session is unavailable.
 */
#include "wine_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace windows_test {

namespace {

// Splits at the first '=', so a value may contain more of them; a later line with the same key
// wins. A file that cannot be opened gives an empty map.
std::map<std::string, std::string> ReadSessionFile() {
  std::map<std::string, std::string> values;
  std::ifstream in(ANIPAK_WINE_SESSION "/session");
  for (std::string line; std::getline(in, line);) {
    const auto equals = line.find('=');
    if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return values;
}

// `command -v` ends its answer with a newline, which would otherwise become part of the program's
// name.
std::string WineProgram() {
  std::string path = screen_test::Shell("command -v wine");
  while (!path.empty() && (path.back() == '\n' || path.back() == ' ')) path.pop_back();
  return path;
}

}  // namespace

const WineSession& Session() {
  static const WineSession session = [] {
    const auto values = ReadSessionFile();
    WineSession s;
    const auto field = [&](const char* name) {
      const auto found = values.find(name);
      return found == values.end() ? std::string() : found->second;
    };
    s.display = field("display");
    s.prefix = field("prefix");
    s.unavailable = field("unavailable");
    // A reason from the file is kept; without one, both display and prefix must be there.
    if (s.unavailable.empty() && (s.display.empty() || s.prefix.empty()))
      s.unavailable = "the Wine session was not started (ctest runs its fixture windows_wine_start)";
    return s;
  }();
  return session;
}

// The empty override for mscoree and mshtml disables both libraries, so Wine does not offer to
// install Mono or Gecko.
screen_test::EnvChanges WineEnv() {
  return {{"DISPLAY", Session().display},
          {"WINEPREFIX", Session().prefix},
          {"WINEDEBUG", "-all"},
          {"WINEDLLOVERRIDES", "mscoree,mshtml="},
          {"WAYLAND_DISPLAY", std::nullopt}};
}

std::unique_ptr<screen_test::Child> StartWine(const std::vector<std::string>& arguments) {
  static const std::string wine = WineProgram();
  return std::make_unique<screen_test::Child>(wine, arguments, WineEnv());
}

screen_test::Outcome RunWine(const std::vector<std::string>& arguments, double seconds) {
  // The temporary child lives until the end of this statement, so the wait is over before it is
  // destroyed.
  return StartWine(arguments)->Wait(seconds);
}

// Works on the text alone, so the file need not exist yet: "/tmp/a/../b.fli" gives "Z:\tmp\b.fli".
std::string WindowsName(const std::string& path) {
  std::string name = "Z:" + std::filesystem::absolute(path).lexically_normal().string();
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  return name;
}

void WineTest::SetUp() {
  // Checked before the session, so a missing viewer fails the test even where Wine is unavailable.
  if (!std::filesystem::exists(kViewerStub))
    GTEST_FAIL() << kViewerStub << " is missing: the Windows build failed";
  if (!Session().unavailable.empty()) GTEST_SKIP() << "Wine cannot start here: " << Session().unavailable;
}

const std::string& WineTest::Folder() {
  // Made on the first call and kept for the rest of the test. The process id separates test
  // processes running side by side, the serial number the tests within one.
  if (folder_.empty()) {
    static int serial = 0;
    folder_ =
        testing::TempDir() + "/wine_test_" + std::to_string(::getpid()) + "_" + std::to_string(++serial);
    std::filesystem::create_directories(folder_);
  }
  return folder_;
}

void WineTest::TearDown() {
  if (!folder_.empty()) std::filesystem::remove_all(folder_);
}

}  // namespace windows_test
