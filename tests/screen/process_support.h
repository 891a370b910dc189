// Running a built program as a child process for the screen's tests: its environment, its
// output gathered in a file, its exit code, wall and processor time; and the tools the tests
// drive (Xvfb, xdotool, ImageMagick, tmux) found or reported missing.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace screen_test {

// Environment changes for the child: a value sets the variable, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

struct Outcome {
  bool finished = false;  // false: it ran past the time allowed and was killed
  int exitCode = -1;
  double wallSeconds = 0;
  double cpuSeconds = 0;
  std::string output;  // standard output and standard error
};

class Child {
 public:
  Child(const std::string& program, const std::vector<std::string>& arguments, const EnvChanges& env);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Pid() const { return pid_; }
  // Waits at most `seconds` for the end; kills the child when it has not ended by then.
  Outcome Wait(double seconds);
  bool Running();

 private:
  pid_t pid_ = -1;
  std::string outputPath_;
  double startSeconds_ = 0;
  std::optional<Outcome> outcome_;
};

// The first missing one of `tools`, or "" when all are on the PATH.
std::string MissingTool(const std::vector<std::string>& tools);
// Runs a shell command and returns its standard output.
std::string Shell(const std::string& command);
std::string ReadText(const std::string& path);
double NowSeconds();
void SleepSeconds(double seconds);

}  // namespace screen_test
