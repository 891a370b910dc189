// The anipak program on faults of the file system and of its parameters: one "Error: " line,
// exit code 1, and no file left behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "tests/support/scratch_dir.h"
#include "tools/flicwriter/flic_writer.h"

namespace {

namespace fs = std::filesystem;

// The exit code stays -1 when the pipe cannot be opened or the shell does not exit normally, so
// such a run can never pass for the expected code 1.
struct Outcome {
  int exitCode = -1;
  std::string output;
};

// The shell splits the arguments at spaces, so paths put into them must hold no spaces or shell
// characters. Standard error joins standard output, so the error line is found on either stream.
Outcome RunAnipak(const std::string& arguments) {
  Outcome outcome;
  FILE* pipe = ::popen((std::string(ANIPAK_BIN_DIR) + "/anipak " + arguments + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return outcome;
  char chunk[4096];
  // Read to the end before pclose, or a program with much output could be cut off while still
  // writing.
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) outcome.output.append(chunk, n);
  const int status = ::pclose(pipe);
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

// Every path below `root`, to see that a failed run leaves nothing behind.
std::set<std::string> Tree(const fs::path& root) {
  std::set<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(root)) paths.insert(entry.path().string());
  return paths;
}

// The arrange function runs inside the test body, because the directory it fills exists only while
// that test's fixture lives.
struct Fault {
  const char* name;
  // Prepares the directory and returns anipak's arguments.
  std::function<std::string(const fs::path&)> arrange;
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

fs::path WriteFlic(const fs::path& dir) {
  flicwriter::Flic flic;
  flic.width = 320;
  flic.height = 200;
  flic.records.resize(2);
  flic.records[0].chunks = {flicwriter::Black()};
  flicwriter::WriteFile((dir / "anim.fli").string(), flicwriter::Serialize(flic));
  return dir / "anim.fli";
}

class BuilderFault : public testing::TestWithParam<Fault> {
 protected:
  testsupport::ScratchDir scratch;
  // Initialised from scratch, so it must stay declared after it.
  const fs::path dir = scratch.Path();
};

TEST_P(BuilderFault, ReportsOneErrorLineExitsWithOneAndLeavesNoFile) {
  const std::string arguments = GetParam().arrange(dir);
  // Taken after arrange, so the input files it wrote count as present and only what anipak adds or
  // removes makes a difference.
  const std::set<std::string> before = Tree(dir);
  const Outcome outcome = RunAnipak(arguments);
  EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
  const std::size_t at = outcome.output.find("Error: ");
  ASSERT_NE(at, std::string::npos) << outcome.output;
  // The test for 0 comes first and keeps the index at - 1 from wrapping.
  EXPECT_TRUE(at == 0 || outcome.output[at - 1] == '\n') << "the error does not start a line";
  EXPECT_EQ(outcome.output.find("Error: ", at + 1), std::string::npos) << "more than one error line";
  EXPECT_EQ(Tree(dir), before);
}

// Longer than the 255 bytes Linux file systems commonly allow for one name.
const std::string kLongName(300, 'n');

INSTANTIATE_TEST_SUITE_P(
    Faults, BuilderFault,
    testing::Values(Fault{"FlicIsADirectory",
                          [](const fs::path& d) {
                            fs::create_directory(d / "frames.fli");
                            return (d / "frames.fli").string();
                          }},
                    Fault{"OutputDirectoryMissing",
                          [](const fs::path& d) {
                            return WriteFlic(d).string() + " " + (d / "missing" / "out").string();
                          }},
                    Fault{"FlicNameOf300Characters",
                          [](const fs::path& d) {
                            WriteFlic(d);
                            return (d / kLongName).string();
                          }},
                    Fault{"OutputNameOf300Characters",
                          [](const fs::path& d) {
                            return WriteFlic(d).string() + " " + (d / kLongName).string();
                          }},
                    Fault{"OutputNameReaching255CharactersWithItsExtension",
                          [](const fs::path& d) {
                            const std::string path = (d / "o").string();
                            // The 252 counts the whole path, not just the file name: with a
                            // directory of 13 characters, path has 15 and 237 more are added. The
                            // directory may have at most 250 characters, or the unsigned
                            // subtraction wraps and the string constructor throws.
                            return WriteFlic(d).string() + " " + path + std::string(252 - path.size(), 'o');
                          }}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace
