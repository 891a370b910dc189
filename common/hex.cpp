/*
 * Splits by division, high part first: 0x1A2F gives bytes 0x1A and 0x2F, then the text "1A2F".
 */
#include "common/hex.h"

namespace {
constexpr char kDigits[] = "0123456789ABCDEF";
}

FixedString HexByte(std::uint8_t value) {
  FixedString out;
  out.Append(kDigits[value / 16]).Append(kDigits[value % 16]);
  return out;
}

FixedString HexWord(std::uint16_t value) {
  FixedString out = HexByte(static_cast<std::uint8_t>(value / 256));
  out.Append(HexByte(static_cast<std::uint8_t>(value % 256)));
  return out;
}
