// Country-aware upper-casing shared by the builder and the viewer. The country information comes
// in as its bytes; the country's routine is called through the caller's services, so this folder
// needs no machine: any type with DosVersionMajor(), GetCountryInfo(info) and
// CallCaseMap(routine, character) serves.
#pragma once

#include <cstdint>

#include "common/fixed_string.h"

inline constexpr std::uint16_t kCountryInfoSize = 34;

// Which routine converts characters 80h..FFh: the built-in table, or the country's routine.
struct CaseMap {
  bool useCountryRoutine = false;
  std::uint32_t routine = 0;  // far address from the country information
};

// Built-in routine for characters from 80h up.
std::uint8_t BuiltInCaseMap(std::uint8_t character);
// Characters below 80h: "a".."z" become "A".."Z".
std::uint8_t AsciiUpCase(std::uint8_t character);
// The country's routine from its information (kCountryInfoSize bytes), or the built-in one when
// there is none (null: DOS before 3, or the request failed).
CaseMap CaseMapFromCountryInfo(const std::uint8_t* countryInfo);

// Chooses the country's case-map routine when DOS 3+ supplies one, else the built-in one.
template <class Services>
CaseMap SetUpCaseMap(Services& services) {
  std::uint8_t info[kCountryInfoSize] = {};
  const bool supplied = services.DosVersionMajor() >= 3 && services.GetCountryInfo(info);
  return CaseMapFromCountryInfo(supplied ? info : nullptr);
}

template <class Services>
std::uint8_t CountryUpCase(Services& services, const CaseMap& map, std::uint8_t character) {
  if (character < 0x80) return AsciiUpCase(character);
  return map.useCountryRoutine ? services.CallCaseMap(map.routine, character) : BuiltInCaseMap(character);
}

template <class Services>
FixedString UpperCase(Services& services, const CaseMap& map, const FixedString& text) {
  FixedString out;
  for (std::uint16_t i = 0; i < text.Length(); ++i) {
    out.Append(static_cast<char>(CountryUpCase(services, map, static_cast<std::uint8_t>(text[i]))));
  }
  return out;
}
