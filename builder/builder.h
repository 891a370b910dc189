// The builder program: banner, syntax text or the creation of one self-viewing file, on the machine
// interface only.
#pragma once

#include <span>

#include "builder/targets.h"
#include "machine/machine.h"

// Writes the self-viewing file named by the command line from the FLIC file and the viewer of the
// target a first parameter --target=NAME names (else the first of `targets`), then ends the program:
// exit code 0 on success or without parameters, 1 after an error line.
[[noreturn]] void RunBuilder(machine::Machine& machine, std::span<const Target> targets);
