// Decimal digits of an unsigned value, written backwards into the end of a caller's buffer: the
// one digit loop of the console's numbers and the terminal's escape sequences.
#pragma once

#include <cstdint>

// Any 64-bit value has at most this many digits.
inline constexpr int kMaxDecimalDigits = 20;

// Writes the digits of `value` (no leading zeros, "0" for 0) to end just before `end`; returns
// where they begin.
inline char* DecimalDigits(std::uint64_t value, char* end) {
  do {
    *--end = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return end;
}
