/*
 * Runs a program through the shell and collects its exit code and both output streams. Standard
 * output is read from the pipe while the program runs; standard error goes to a .stderr file in
 * the work directory, which is read and deleted after pclose, so callers that list the directory
 * do not find it. The exit code stays -1 when the shell did not exit normally.
 */
#include "tests/flicexport/export_process.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

namespace exporttest {

namespace {

// Single quotes allow no escape inside them, so a quote in the text closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

ProcessResult Run(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workDir, const std::string& shellPrefix) {
  const std::string errPath = workDir + "/.stderr";
  std::string command = "cd " + Quoted(workDir) + " && " + shellPrefix + " timeout 60 " + Quoted(program);
  for (const std::string& a : arguments) command += " " + Quoted(a);
  command += " 2>" + Quoted(errPath);
  ProcessResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::uint8_t block[65536];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, pipe)) > 0)
    result.out.insert(result.out.end(), block, block + got);
  const int status = pclose(pipe);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  std::ifstream err(errPath);
  std::stringstream text;
  text << err.rdbuf();
  result.err = text.str();
  std::filesystem::remove(errPath);
  return result;
}

ProcessResult RunFlicexport(const std::vector<std::string>& arguments, const ScratchDir& dir,
                            const std::string& shellPrefix) {
  return Run(ANIPAK_BIN_DIR "/flicexport", arguments, dir.Path().string(), shellPrefix);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

}  // namespace exporttest
