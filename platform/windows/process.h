// What both Windows programs take from their process: the parameters of the command line, the
// program's own file and the local time of day.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/fixed_string.h"
#include "machine/services.h"

namespace windows {

struct Parameters {
  const char* const* list = nullptr;
  std::uint32_t count = 0;
};

// The parameters after the program's name, as UTF-8 strings in heap memory that lasts as long as
// the process; none when the memory cannot be had.
Parameters CommandLineParameters();
// The file the process was started from (GetModuleFileNameW), as long as its path is, in static
// storage that each call writes anew; empty when it cannot be had.
std::string_view OwnExecutable();
machine::TimeOfDay LocalTime();

}  // namespace windows
