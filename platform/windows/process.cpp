#include "platform/windows/process.h"

#include <windows.h>

#include "machine/host_backend.h"
#include "platform/windows/command_line.h"
#include "platform/windows/wide_text.h"

namespace windows {

Parameters CommandLineParameters() {
  const wchar_t* line = GetCommandLineW();
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  const auto length = static_cast<std::uint32_t>(bytes);
  auto* text = static_cast<char*>(machine::host::AllocateZeroed(length));
  auto* list = static_cast<char**>(machine::host::AllocateZeroed(MaxParams(length) * sizeof(char*)));
  if (text == nullptr || list == nullptr) return {};
  WideCharToMultiByte(CP_UTF8, 0, line, -1, text, bytes, nullptr, nullptr);
  const std::uint32_t count = SplitCommandLine(text, list, MaxParams(length));
  return {list, count};
}

FixedString OwnExecutable() {
  wchar_t path[MAX_PATH + 1];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH) return {};
  return FromWide(path, static_cast<int>(length));
}

machine::TimeOfDay LocalTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  machine::TimeOfDay time;
  time.hours = static_cast<std::uint8_t>(now.wHour);
  time.minutes = static_cast<std::uint8_t>(now.wMinute);
  time.seconds = static_cast<std::uint8_t>(now.wSecond > 59 ? 59 : now.wSecond);
  time.hundredths = static_cast<std::uint8_t>(now.wMilliseconds / 10);
  return time;
}

}  // namespace windows
