// The end of the program after an error the viewer reports itself.
#pragma once

#include <cstdint>

#include "machine/machine.h"

// The exit code of every error the viewer reports: its lines say what went wrong, the code that
// something did.
inline constexpr std::uint8_t kErrorExitCode = 1;

[[noreturn]] inline void ExitWithError(machine::Machine& machine) { machine.Halt(kErrorExitCode); }
