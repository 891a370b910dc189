// The viewer's help: how to run it, its options and its keys.
#pragma once

#include "machine/machine.h"

// Writes the help, every line within 80 columns. A self-viewing program names itself (its file's
// name without folder and extension); the bare viewer says "anivu FILE [options]".
void WriteHelp(machine::Machine& machine);
