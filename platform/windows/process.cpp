/*
 * Gives the emulation its view of the running process: the command line and the executable's path
 * converted from UTF-16 to UTF-8, and the clock cut to hundredths. A failed call yields an empty
 * result, not an error.
 */
#include "platform/windows/process.h"

#include <windows.h>

#include "machine/host_backend.h"
#include "platform/windows/command_line.h"
#include "platform/windows/wide_text.h"

namespace windows {

Parameters CommandLineParameters() {
  const wchar_t* line = GetCommandLineW();
  // This first call only measures; with -1 as length the count includes the NUL.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  const auto length = static_cast<std::uint32_t>(bytes);
  auto* text = static_cast<char*>(machine::host::AllocateZeroed(length));
  auto* list = static_cast<char**>(machine::host::AllocateZeroed(MaxParams(length) * sizeof(char*)));
  if (text == nullptr || list == nullptr) return {};
  WideCharToMultiByte(CP_UTF8, 0, line, -1, text, bytes, nullptr, nullptr);
  // The limit must match the one that sized the list, or the split could write past it.
  const std::uint32_t count = SplitCommandLine(text, list, MaxParams(length));
  return {list, count};
}

// Room for the longest path Windows knows (32,767 units, each at most 3 bytes of UTF-8).
std::string_view OwnExecutable() {
  constexpr DWORD kLongestPath = 32767;
  static char text[kLongestPath * 3];
  wchar_t path[kLongestPath + 1];
  const DWORD length = GetModuleFileNameW(nullptr, path, kLongestPath + 1);
  // A path that was cut returns the buffer size, 32768, and is refused whole.
  if (length == 0 || length > kLongestPath) return {};
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, path, static_cast<int>(length), text, sizeof text, nullptr, nullptr);
  return {text, static_cast<std::size_t>(bytes > 0 ? bytes : 0)};
}

machine::TimeOfDay LocalTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  machine::TimeOfDay time;
  time.hours = static_cast<std::uint8_t>(now.wHour);
  time.minutes = static_cast<std::uint8_t>(now.wMinute);
  time.seconds = static_cast<std::uint8_t>(now.wSecond > 59 ? 59 : now.wSecond);
  // 0 to 999 milliseconds become 0 to 99 hundredths.
  time.hundredths = static_cast<std::uint8_t>(now.wMilliseconds / 10);
  return time;
}

}  // namespace windows
