/*
 * Answers what the programs ask of their process through the C library and /proc, keeping only the
 * executable's path between calls.
 */
#include "platform/linux/face/process.h"

#include <limits.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/posix/c_path.h"

namespace machine::linux_process {

bool GetEnv(std::string_view name, FixedString& value) {
  const host::CPath key(name);
  // A name that does not fit the CPath counts as not set, and value is left as it was.
  if (!key.Fits()) return false;
  const char* found = std::getenv(key.c_str());
  if (found == nullptr) return false;
  value = FixedString(found);
  return true;
}

// Read once; the kernel gives no link longer than the path limit.
std::string_view OwnExecutable() {
  static char path[PATH_MAX];
  static std::string_view known;
  if (known.empty()) {
    // readlink writes no terminator; the byte kept back stays zero from static storage and ends
    // the text.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    known = std::string_view(path, length > 0 ? static_cast<std::size_t>(length) : 0);
  }
  return known;
}

void WriteStdoutLine(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

TimeOfDay LocalTime() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  ::localtime_r(&now.tv_sec, &local);
  TimeOfDay time;
  time.hours = static_cast<std::uint8_t>(local.tm_hour);
  time.minutes = static_cast<std::uint8_t>(local.tm_min);
  // tm_sec reaches 60 in a leap second, which is held at 59.
  time.seconds = static_cast<std::uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
  // A hundredth is 10'000'000 ns: 987'654'321 ns gives 98.
  time.hundredths = static_cast<std::uint8_t>(now.tv_nsec / 10'000'000);
  return time;
}

void Exit(std::uint8_t exitCode) {
  std::fflush(stdout);
  std::exit(exitCode);
}

}  // namespace machine::linux_process
