// Running the built flicexport (and anipak) as processes in a scratch directory of their own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace exporttest {

using Bytes = std::vector<std::uint8_t>;

struct ProcessResult {
  int exitCode = -1;
  Bytes out;        // standard output
  std::string err;  // standard error
  std::string OutText() const { return std::string(out.begin(), out.end()); }
};

using testsupport::ScratchDir;

// Runs `program` with `arguments` (each quoted) from directory `workDir`, after the shell commands
// of `shellPrefix` (limits, for example).
ProcessResult Run(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workDir, const std::string& shellPrefix = "");

// flicexport from the build, run in `dir`.
ProcessResult RunFlicexport(const std::vector<std::string>& arguments, const ScratchDir& dir,
                            const std::string& shellPrefix = "");

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

}  // namespace exporttest
