// The builder program: banner, syntax text or the creation of one self-viewing file, on the machine
// interface only.
#pragma once

#include <cstdint>

#include "machine/machine.h"

// Writes the self-viewing file named by the command line from the viewer's executable image and the FLIC
// file, then ends the program: exit code 0 on success, without parameters and for --help (the syntax text)
// or --version (the release number alone), 1 after an error line.
[[noreturn]] void RunBuilder(machine::Machine& machine, const std::uint8_t* viewer,
                             std::uint32_t viewerLength);
