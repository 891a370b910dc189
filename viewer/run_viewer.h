// Program entry of the viewer: the whole run, from options to the end of playback.
#pragma once

#include <string_view>

#include "machine/machine.h"

// Never returns: the program ends through the machine's Halt. `version` is the release the bare
// viewer's --version names.
[[noreturn]] void RunViewer(machine::Machine& machine, std::string_view version);
