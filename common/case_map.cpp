// Country-aware upper-casing: ASCII letters here, characters from 80h up through the country's
// routine or the built-in table.
#include "common/case_map.h"

#include "common/little_endian.h"

namespace {

// Upper-case forms of 80h..A5h; characters above A5h are their own upper case.
constexpr std::uint8_t kBuiltInUpper[0xA6 - 0x80] = {
    0x80, 0x9A, 0x45, 0x41, 0x8E, 0x41, 0x8F, 0x80,  // 80..87
    0x45, 0x45, 0x45, 0x49, 0x49, 0x49, 0x8E, 0x8F,  // 88..8F
    0x90, 0x92, 0x92, 0x4F, 0x99, 0x4F, 0x55, 0x55,  // 90..97
    0x59, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,  // 98..9F
    0x41, 0x49, 0x4F, 0x55, 0xA5, 0xA5,              // A0..A5
};

// Where the country information keeps the case-map routine's far address.
constexpr int kCaseMapOffset = 0x12;
constexpr int kCaseMapSegment = 0x14;

}  // namespace

std::uint8_t BuiltInCaseMap(std::uint8_t character) {
  if (character < 0x80 || character > 0xA5) return character;
  return kBuiltInUpper[character - 0x80];
}

std::uint8_t AsciiUpCase(std::uint8_t character) {
  return character >= 'a' && character <= 'z' ? static_cast<std::uint8_t>(character - 0x20) : character;
}

CaseMap CaseMapFromCountryInfo(const std::uint8_t* countryInfo) {
  CaseMap map;
  if (countryInfo != nullptr) {
    map.useCountryRoutine = true;
    map.routine = (static_cast<std::uint32_t>(LoadU16(countryInfo + kCaseMapSegment)) << 16) |
                  LoadU16(countryInfo + kCaseMapOffset);
  }
  return map;
}
