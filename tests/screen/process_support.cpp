/*
 * Starts a program with fork and execv, with its output going to a temporary file, and gathers how
 * it ended. Running polls without blocking and stores the outcome once the process is reaped; Wait
 * repeats that poll until a deadline and then kills the child. Both leave the result in outcome_,
 * which also marks the process as reaped, so its pid is not waited for again. The remaining
 * functions run shell commands, read files and tell the time.
 */
#include "process_support.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace screen_test {

double NowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SleepSeconds(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// A file that cannot be opened gives an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Child::Child(const std::string& program, const std::vector<std::string>& arguments, const EnvChanges& env) {
  // With the process id, gives each child its own output file, also when several test processes
  // share the temporary directory.
  static int serial = 0;
  outputPath_ =
      testing::TempDir() + "/screen_child_" + std::to_string(::getpid()) + "_" + std::to_string(++serial);
  startSeconds_ = NowSeconds();
  pid_ = ::fork();
  // The parent returns here, also when fork failed and pid_ is -1. The rest runs in the child,
  // which ends with 127 if the program cannot be started.
  if (pid_ != 0) return;
  for (const auto& [name, value] : env) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  std::freopen(outputPath_.c_str(), "w", stdout);
  ::dup2(STDOUT_FILENO, STDERR_FILENO);
  std::freopen("/dev/null", "r", stdin);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

Child::~Child() {
  // Zero seconds still allows one check, then a child that is still running is killed and reaped
  // before its output file goes.
  if (!outcome_) Wait(0);
  std::remove(outputPath_.c_str());
}

bool Child::Running() {
  if (outcome_ || pid_ <= 0) return false;
  int status = 0;
  rusage usage{};
  const pid_t done = ::wait4(pid_, &status, WNOHANG, &usage);
  if (done != pid_) return true;
  Outcome o;
  o.finished = true;
  o.wallSeconds = NowSeconds() - startSeconds_;
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  o.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  // A child ended by a signal keeps exitCode -1, though finished is true.
  if (WIFEXITED(status)) o.exitCode = WEXITSTATUS(status);
  o.output = ReadText(outputPath_);
  outcome_ = o;
  return false;
}

Outcome Child::Wait(double seconds) {
  const double end = NowSeconds() + seconds;
  while (Running() && NowSeconds() < end) SleepSeconds(0.01);
  if (!outcome_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // finished stays false, exitCode -1 and cpuSeconds 0, which tells a killed child from one that
    // ended.
    Outcome o;
    o.output = ReadText(outputPath_);
    o.wallSeconds = NowSeconds() - startSeconds_;
    outcome_ = o;
  }
  return outcome_ ? *outcome_ : Outcome{};
}

std::string MissingTool(const std::vector<std::string>& tools) {
  for (const std::string& tool : tools) {
    if (std::system(("command -v '" + tool + "' >/dev/null 2>&1").c_str()) != 0) return tool;
  }
  return "";
}

std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char chunk[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, got);
  ::pclose(pipe);
  return out;
}

}  // namespace screen_test
