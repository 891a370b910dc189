// The option pass and the number syntax of the numeric options.
#pragma once

#include <cstdint>

#include "common/fixed_string.h"
#include "viewer/records/context.h"

// Decimal or "$" hexadecimal with optional leading spaces and sign; false when invalid.
bool ParseOptionNumber(const FixedString& text, std::int32_t& value);
FixedString OptionTail(const FixedString& parameter);
// Applies every parameter from `first` on, in order; ends the program on an illegal parameter or a
// bad /Z, /B. /? sets HelpAsked, and the parameters behind it are not examined.
void ApplyOptions(ViewerContext& ctx, std::uint16_t first = 1);
