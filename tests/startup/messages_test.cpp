// Fatal messages and the hexadecimal formatting.
#include "viewer/shared/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup_support.h"

namespace {

struct WordCase {
  std::uint16_t value;
  const char* text;
};

class HexWordOf : public testing::TestWithParam<WordCase> {};

// Leading zeros are kept, so 00F1h is "00F1" and 0 is "0000". The view is compared by its
// characters, which fixes the length at four.
TEST_P(HexWordOf, IsFourUpperCaseDigits) { EXPECT_EQ(HexWord(GetParam().value).View(), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Words, HexWordOf,
                         testing::Values(WordCase{0, "0000"}, WordCase{0xAC10, "AC10"},
                                         WordCase{0xFFFF, "FFFF"}, WordCase{0x00F1, "00F1"},
                                         WordCase{0x1234, "1234"}));

struct ByteCase {
  std::uint8_t value;
  const char* text;
};

class HexByteOf : public testing::TestWithParam<ByteCase> {};

// 0Fh and A0h have their zero in different places, so swapped or dropped digits would show.
TEST_P(HexByteOf, IsTwoUpperCaseDigits) { EXPECT_EQ(HexByte(GetParam().value).View(), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Bytes, HexByteOf,
                         testing::Values(ByteCase{0x0F, "0F"}, ByteCase{0, "00"}, ByteCase{0xA0, "A0"},
                                         ByteCase{0xFF, "FF"}));

// The exit code comes back through RunWithContext, as the code the run ended with. Comparing the
// whole list of lines also rules out any further console output.
TEST(FatalError, WritesTheErrorLineAndEndsWithOne) {
  machine::HeadlessMachine machine;
  ViewerContext ctx(machine);
  const int exitCode = startup_test::RunWithContext(
      machine, ctx, [](ViewerContext& c) { FatalError(c, "Can't set SVGA graphics mode."); });
  EXPECT_EQ(exitCode, 1);
  EXPECT_EQ(machine.ConsoleLines(), std::vector<std::string>{"Error: Can't set SVGA graphics mode."});
}

TEST(FatalError, SwitchesBackToTextMode) {
  machine::HeadlessMachine machine;
  ViewerContext ctx(machine);
  startup_test::RunWithContext(machine, ctx, [](ViewerContext& c) {
    machine::VideoRegs regs;
    // Function 00h in the high byte sets the video mode in the low byte, here 13h, 320x200 in 256
    // colours. Leaving text mode first makes the final check show a switch back rather than a mode
    // that was never changed.
    regs.ax = 0x0013;
    c.machine.VideoBios(regs, nullptr);
    FatalError(c, "Can't set hicolor graphics mode.");
  });
  EXPECT_EQ(machine.Card().Kind(), machine::ScreenKind::Text);
}

// The mixed case of "/b12X" must survive into the message, so a parameter upper-cased before it is
// quoted would fail here. The full stop stands after the closing quote.
TEST(BadParameter, QuotesTheParameterAsTyped) {
  machine::HeadlessMachine machine;
  ViewerContext ctx(machine);
  const int exitCode = startup_test::RunWithContext(
      machine, ctx, [](ViewerContext& c) { BadParameter(c, FixedString("/b12X")); });
  EXPECT_EQ(exitCode, 1);
  EXPECT_EQ(machine.ConsoleLines(), std::vector<std::string>{"Error: Bad parameter, \"/b12X\"."});
}

}  // namespace
