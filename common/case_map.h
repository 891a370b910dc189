// Country-aware upper-casing shared by the builder and the viewer.
#pragma once

#include <cstdint>

#include "common/fixed_string.h"
#include "machine/services.h"

// Which routine converts characters 80h..FFh: the built-in table, or the country's routine.
struct CaseMap {
  bool useCountryRoutine = false;
  std::uint32_t routine = 0;  // far address from the country information
};

// Built-in routine for characters from 80h up.
std::uint8_t BuiltInCaseMap(std::uint8_t character);
// Chooses the country's case-map routine when DOS 3+ supplies one, else the built-in one.
CaseMap SetUpCaseMap(machine::Services& machine);
std::uint8_t CountryUpCase(machine::Services& machine, const CaseMap& map, std::uint8_t character);
FixedString UpperCase(machine::Services& machine, const CaseMap& map, const FixedString& text);
