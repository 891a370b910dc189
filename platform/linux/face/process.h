// What both Linux programs take from their process: the environment, the executable's own path,
// console lines on standard output, the local time of day and the process end.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/fixed_string.h"
#include "machine/services.h"

namespace machine::linux_process {

// False when the variable is not set.
bool GetEnv(std::string_view name, FixedString& value);
// /proc/self/exe: the file the process was started from, whatever name it was run by, as long
// as its path is (NUL-terminated text that lasts as long as the process); empty when the link
// cannot be read.
std::string_view OwnExecutable();
void WriteStdoutLine(std::string_view text);
TimeOfDay LocalTime();
[[noreturn]] void Exit(std::uint8_t exitCode);

}  // namespace machine::linux_process
