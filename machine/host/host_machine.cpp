#include "machine/host/host_machine.h"

#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace machine {

HostMachine::HostMachine(int argc, char** argv, const CardConfig& card) : EmulatedMachine(card) {
  std::vector<std::string> params;
  for (int i = 1; i < argc; ++i) params.emplace_back(argv[i]);
  SetParamList(std::move(params));
}

bool HostMachine::GetEnv(std::string_view name, FixedString& value) {
  const std::string key(name);
  const char* found = std::getenv(key.c_str());
  if (found == nullptr) return false;
  value = FixedString(found);
  return true;
}

FixedString HostMachine::OwnFileName() {
  char path[FixedString::kCapacity + 1];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  return FixedString(std::string_view(path, static_cast<std::size_t>(length)));
}

void HostMachine::WriteLine(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

TimeOfDay HostMachine::GetTime() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  ::localtime_r(&now.tv_sec, &local);
  TimeOfDay time;
  time.hours = static_cast<std::uint8_t>(local.tm_hour);
  time.minutes = static_cast<std::uint8_t>(local.tm_min);
  time.seconds = static_cast<std::uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
  time.hundredths = static_cast<std::uint8_t>(now.tv_nsec / 10'000'000);
  return time;
}

void HostMachine::Idle(std::int32_t milliseconds) {
  if (milliseconds < 1) milliseconds = 1;
  timespec wait{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1'000'000};
  while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
  PumpKeys();
}

bool HostMachine::WaitForKey() {
  Idle(10);
  return true;
}

void HostMachine::EndProcess(std::uint8_t exitCode) {
  std::fflush(stdout);
  std::exit(exitCode);
}

}  // namespace machine
