// The display back in text mode 3 before the viewer's console lines.
#pragma once

#include "machine/machine.h"

// Switches only when the video BIOS reports another mode (INT 10h AH = 0Fh), so that a message
// before any graphics mode leaves the user's screen as it was.
void RestoreTextMode(machine::Machine& machine);
