// Program entry of the viewer: the whole run, from options to the end of playback.
#pragma once

#include "machine/machine.h"

// Never returns: the program ends through the machine's Halt.
[[noreturn]] void RunViewer(machine::Machine& machine);
