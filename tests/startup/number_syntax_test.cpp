// The number syntax of the numeric options and the option tail.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "viewer/startup/options.h"

namespace {

// Checks the two text helpers behind the numeric options, without a machine or a viewer context.
// ParseOptionNumber is driven by tables that pair a text with its value or with nullopt, grouped
// into syntax, decimal range and hexadecimal. OptionTail is driven by a table that pairs a whole
// parameter with the text left for the number.
struct NumberCase {
  const char* text;
  std::optional<std::int32_t> value;  // nullopt: invalid
};

class OptionNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(OptionNumber, ParsesOrRejects) {
  const NumberCase& c = GetParam();
  // No case expects 12345, so a parser that reports success without storing a value is caught.
  std::int32_t value = 12345;
  const bool valid = ParseOptionNumber(FixedString(c.text), value);
  ASSERT_EQ(valid, c.value.has_value()) << '"' << c.text << '"';
  if (c.value) {
    EXPECT_EQ(value, *c.value) << '"' << c.text << '"';
  }
}

// Leading blanks and one sign are accepted; a trailing blank, a second sign or a blank after the
// sign is not. The sign stands before the $, so "$-5" is invalid.
INSTANTIATE_TEST_SUITE_P(Syntax, OptionNumber,
                         testing::Values(NumberCase{"0", 0}, NumberCase{"12", 12}, NumberCase{"+5", 5},
                                         NumberCase{"-7", -7}, NumberCase{" 12", 12}, NumberCase{"   -7", -7},
                                         NumberCase{"12 ", std::nullopt}, NumberCase{"", std::nullopt},
                                         NumberCase{"   ", std::nullopt}, NumberCase{"+", std::nullopt},
                                         NumberCase{"-", std::nullopt}, NumberCase{"$", std::nullopt},
                                         NumberCase{"-$", std::nullopt}, NumberCase{"--5", std::nullopt},
                                         NumberCase{"+-5", std::nullopt}, NumberCase{"- 5", std::nullopt},
                                         NumberCase{"$-5", std::nullopt}, NumberCase{"12a", std::nullopt},
                                         NumberCase{"1.5", std::nullopt}, NumberCase{"$1G", std::nullopt},
                                         NumberCase{"0x10", std::nullopt}));

// The limits are those of a signed 32-bit integer, judged by value and not by digit count: leading
// zeros do no harm.
INSTANTIATE_TEST_SUITE_P(
    DecimalRange, OptionNumber,
    testing::Values(NumberCase{"2147483647", 2147483647}, NumberCase{"-2147483648", INT32_MIN},
                    NumberCase{"2147483648", std::nullopt}, NumberCase{"-2147483649", std::nullopt},
                    NumberCase{"+2147483647", 2147483647}, NumberCase{"00000000002147483647", 2147483647},
                    NumberCase{"99999999999999999999999", std::nullopt}));

// Hexadecimal covers the full 32 bits and wraps into the signed range, where decimal is rejected:
// $FFFFFFFF is -1, and its negation -$FFFFFFFF is 1. $100000000 needs a 33rd bit and is invalid.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, OptionNumber,
    testing::Values(NumberCase{"$64", 100}, NumberCase{"$ff", 255}, NumberCase{"$Ff", 255},
                    NumberCase{"$FFFFFFFF", -1}, NumberCase{"$7FFFFFFF", 2147483647},
                    NumberCase{"$80000000", INT32_MIN}, NumberCase{"$100000000", std::nullopt},
                    NumberCase{"$0000000000FF", 255}, NumberCase{"-$10", -16}, NumberCase{"+$10", 16},
                    NumberCase{"-$FFFFFFFF", 1}, NumberCase{" $A", 10}));

TEST(OptionNumber, InvalidTextLeavesValueUnchanged) {
  std::int32_t value = 77;
  EXPECT_FALSE(ParseOptionNumber(FixedString("x"), value));
  EXPECT_EQ(value, 77);
}

struct TailCase {
  const char* parameter;
  const char* tail;
};

class OptionTailOf : public testing::TestWithParam<TailCase> {};

// The slash and the option letter are dropped unread, and a parameter of two characters or fewer
// gives an empty tail.
TEST_P(OptionTailOf, IsTheTextFromTheThirdCharacter) {
  EXPECT_EQ(OptionTail(FixedString(GetParam().parameter)).View(), GetParam().tail);
}

INSTANTIATE_TEST_SUITE_P(Tails, OptionTailOf,
                         testing::Values(TailCase{"/S100", "100"}, TailCase{"/S", ""}, TailCase{"/", ""},
                                         TailCase{"", ""}, TailCase{"/SX", "X"}, TailCase{"/B12x", "12x"}));

}  // namespace
