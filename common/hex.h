// Hexadecimal formatting: four and two upper-case digits, most significant nibble first.
#pragma once

#include <cstdint>

#include "common/fixed_string.h"

FixedString HexByte(std::uint8_t value);
FixedString HexWord(std::uint16_t value);
