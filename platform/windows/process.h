// What both Windows programs take from their process: the parameters of the command line, the
// program's own file and the local time of day.
#pragma once

#include <cstdint>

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
// The file the process was started from (GetModuleFileNameW).
FixedString OwnExecutable();
machine::TimeOfDay LocalTime();

}  // namespace windows
