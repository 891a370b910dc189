// Upper-casing: ASCII letters, the built-in table for 80h..FFh and the country's routine.
#include "common/case_map.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>

#include "common/little_endian.h"
#include "platform/headless/headless.h"

namespace {

// The built-in routine's mappings; every other character is its own upper case.
const std::map<int, int> kBuiltInChanges = {
    {0x81, 0x9A}, {0x82, 0x45}, {0x83, 0x41}, {0x84, 0x8E}, {0x85, 0x41}, {0x86, 0x8F}, {0x87, 0x80},
    {0x88, 0x45}, {0x89, 0x45}, {0x8A, 0x45}, {0x8B, 0x49}, {0x8C, 0x49}, {0x8D, 0x49}, {0x91, 0x92},
    {0x93, 0x4F}, {0x94, 0x99}, {0x95, 0x4F}, {0x96, 0x55}, {0x97, 0x55}, {0x98, 0x59}, {0xA0, 0x41},
    {0xA1, 0x49}, {0xA2, 0x4F}, {0xA3, 0x55}, {0xA4, 0xA5},
};

// Plain ASCII rule for the expected values: 'q' (71h) less 20h gives 'Q' (51h), and a value from
// 80h up passes through unchanged.
int AsciiUpper(int c) { return c >= 'a' && c <= 'z' ? c - 0x20 : c; }

// Every character through CountryUpCase on a machine set up as given.
std::array<int, 256> UpCaseAll(machine::HeadlessMachine& machine) {
  std::array<int, 256> out{};
  machine.Run([&](machine::Machine& m) {
    // The map is built inside the run, so the country setting and DOS version must be set on the
    // machine before this helper is called.
    const CaseMap map = SetUpCaseMap(m);
    for (int c = 0; c < 256; ++c) out[c] = CountryUpCase(m, map, static_cast<std::uint8_t>(c));
  });
  return out;
}

TEST(BuiltInCaseMap, MapsTheHighCharactersByTheTable) {
  for (int c = 0x80; c < 0x100; ++c) {
    const auto change = kBuiltInChanges.find(c);
    // A code absent from the table is expected back unchanged: 81h must give 9Ah, but E1h must
    // give E1h.
    const int expected = change == kBuiltInChanges.end() ? c : change->second;
    EXPECT_EQ(BuiltInCaseMap(static_cast<std::uint8_t>(c)), expected) << std::hex << c;
  }
}

TEST(CountryUpCase, WithoutCountryInformationUsesTheBuiltInTable) {
  machine::HeadlessMachine machine;
  machine.SetCountryInfoAvailable(false);
  const std::array<int, 256> result = UpCaseAll(machine);
  for (int c = 0; c < 256; ++c) {
    const auto change = kBuiltInChanges.find(c);
    const int expected = c < 0x80 ? AsciiUpper(c) : change == kBuiltInChanges.end() ? c : change->second;
    EXPECT_EQ(result[c], expected) << std::hex << c;
  }
}

TEST(CountryUpCase, BeforeDosThreeUsesTheBuiltInTable) {
  machine::HeadlessMachine machine;
  machine.SetCountryInfoAvailable(true);
  // Country information is on offer here, so the version alone has to bring in the table; with
  // version 3 the next test expects 81h to stay 81h.
  machine.SetDosVersion(2);
  const std::array<int, 256> result = UpCaseAll(machine);
  EXPECT_EQ(result[0x81], 0x9A);
  EXPECT_EQ(result[0xA4], 0xA5);
  EXPECT_EQ(result['q'], 'Q');
}

TEST(CountryUpCase, CountryRoutineLeavesHighCharactersForUtf8Names) {
  machine::HeadlessMachine machine;
  machine.SetCountryInfoAvailable(true);
  machine.SetDosVersion(3);
  const std::array<int, 256> result = UpCaseAll(machine);
  // In UTF-8 every byte of a multi-byte character is 80h or above, so changing one would name
  // another file. 81h staying 81h also shows that the built-in table, which gives 9Ah, was not
  // used.
  for (int c = 0; c < 256; ++c) EXPECT_EQ(result[c], c < 0x80 ? AsciiUpper(c) : c) << std::hex << c;
}

TEST(SetUpCaseMap, TakesTheRoutineFromOffsetTwelveHex) {
  machine::HeadlessMachine machine;
  machine.SetCountryInfoAvailable(true);
  CaseMap map;
  std::uint8_t info[34] = {};
  bool infoGiven = false;
  machine.Run([&](machine::Machine& m) {
    map = SetUpCaseMap(m);
    // Asks again within the same run for the block to compare with; without the check on this
    // result, a failed call would leave the zeroed buffer as the expected value.
    infoGiven = m.GetCountryInfo(info);
  });
  ASSERT_TRUE(infoGiven);
  EXPECT_TRUE(map.useCountryRoutine);
  // The word at 14h goes in the high half and the one at 12h in the low half: 1234h and 5678h make
  // 12345678h. Widening before the shift keeps a high word of 8000h or more from overflowing int.
  EXPECT_EQ(map.routine, (std::uint32_t{LoadU16(info + 0x14)} << 16) | LoadU16(info + 0x12));
}

TEST(SetUpCaseMap, KeepsTheBuiltInRoutineWhenTheCallFails) {
  machine::HeadlessMachine machine;
  machine.SetCountryInfoAvailable(false);
  CaseMap map;
  machine.Run([&](machine::Machine& m) { map = SetUpCaseMap(m); });
  EXPECT_FALSE(map.useCountryRoutine);
}

TEST(UpperCase, ConvertsEveryCharacterAndKeepsTheLength) {
  machine::HeadlessMachine machine;
  machine.SetCountryInfoAvailable(false);
  FixedString result;
  machine.Run([&](machine::Machine& m) {
    // '{' is the character right after 'z', so it catches a letter range that is one too wide; E1h
    // has no table entry and must survive beside 81h and A4h.
    result = UpperCase(m, SetUpCaseMap(m), FixedString("/ad2 z{\x81\xA4\xE1"));
  });
  EXPECT_EQ(result.View(), std::string_view("/AD2 Z{\x9A\xA5\xE1"));
}

TEST(UpperCase, OfTheEmptyTextIsEmpty) {
  machine::HeadlessMachine machine;
  // Starts out non-empty, so the check passes only if the call's result really replaced it.
  FixedString result("x");
  machine.Run([&](machine::Machine& m) { result = UpperCase(m, SetUpCaseMap(m), FixedString()); });
  EXPECT_TRUE(result.Empty());
}

}  // namespace
