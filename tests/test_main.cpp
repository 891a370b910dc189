// The main of every test program: each run gets a fresh temporary directory (TEST_TMPDIR, which
// testing::TempDir() returns), so test processes that ctest runs side by side never share files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::string dir = (std::filesystem::temp_directory_path() / "anipak-test-XXXXXX").string();
  const bool made = mkdtemp(dir.data()) != nullptr;
  if (made) setenv("TEST_TMPDIR", (dir + "/").c_str(), 1);
  const int result = RUN_ALL_TESTS();
  if (made) {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  return result;
}
