// Every command-line tool answers --help and --version on standard output with exit code 0, and
// the version is the project's one release number.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "anipak_version.h"
#include "tests/flicexport/export_process.h"

namespace exporttest {
namespace {

// Runs anipak, flicexport and flicbench with a single option each and checks exit code, standard
// output and standard error. The test parameter is the program's file name and also the word its
// version line must start with. Each run takes place in the test's own scratch directory, which
// shows whether a tool left files behind.
class ToolInformation : public testing::TestWithParam<const char*> {
 protected:
  ProcessResult RunTool(const std::string& option) {
    return exporttest::Run(std::string(ANIPAK_BIN_DIR) + "/" + GetParam(), {option}, dir_.Path().string());
  }
  ScratchDir dir_;
};

TEST_P(ToolInformation, VersionIsOneLineWithTheReleaseNumber) {
  const ProcessResult r = RunTool("--version");
  EXPECT_EQ(r.exitCode, 0);
  // The whole output is compared, so an extra line or a missing final newline fails too.
  EXPECT_EQ(r.OutText(), std::string(GetParam()) + " " + kAnipakVersion + "\n");
  EXPECT_EQ(r.err, "");
}

TEST_P(ToolInformation, HelpNamesBothOptionsAndCreatesNothing) {
  const ProcessResult r = RunTool("--help");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.OutText().find("--help"), std::string::npos) << r.OutText();
  EXPECT_NE(r.OutText().find("--version"), std::string::npos) << r.OutText();
  EXPECT_EQ(r.OutText().find("Error"), std::string::npos) << r.OutText();
  EXPECT_EQ(r.err, "");
  // The test itself writes nothing into the directory, so an entry found here comes from the run.
  EXPECT_TRUE(std::filesystem::is_empty(dir_.Path()));
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolInformation, testing::Values("anipak", "flicexport", "flicbench"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace exporttest
