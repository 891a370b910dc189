// A name for the file under construction: in the output's directory, so that the final rename stays on one
// file system, and naming nothing that exists yet.
#pragma once

#include "common/fixed_string.h"
#include "machine/machine.h"

// False when no such name fits in 255 characters or every name tried is taken.
bool TemporaryName(machine::Machine& machine, const FixedString& outputName, FixedString& temporary);
