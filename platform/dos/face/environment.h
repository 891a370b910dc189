// The environment DOS gives a program: its "NAME=value" strings and, from DOS 3 on, the
// program's full path behind them.
#pragma once

#include <string_view>

#include "common/fixed_string.h"

namespace dos {

// False when the variable is not set (or the environment is malformed).
bool FindVariable(std::string_view name, FixedString& value);
// The program's full path; empty before DOS 3 or when it is missing.
std::string_view ProgramPath();

}  // namespace dos
