/*
 * Covers the services a program asks of the machine besides files and keys: parameters,
 * environment, country information, heap, video and console. The tests configure a HeadlessMachine
 * with its setters and then read the result through the calls a program would use. Failed lookups
 * are checked as closely as successful ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/little_endian.h"
#include "platform/headless/headless.h"

namespace machine {
namespace {

TEST(MachineServices, ParametersAreOneBasedAndZeroIsTheOwnFile) {
  HeadlessMachine m;
  m.SetParams({"/L2", "anim.fli"});
  m.SetOwnFile("/opt/anim");
  EXPECT_EQ(m.ParamCount(), 2);
  EXPECT_EQ(m.ParamStr(1), "/L2");
  EXPECT_EQ(m.ParamStr(2), "anim.fli");
  // An index past the last parameter gives an empty string, not an error.
  EXPECT_EQ(m.ParamStr(3), "");
  EXPECT_EQ(m.ParamStr(0), "/opt/anim");
  EXPECT_EQ(m.OwnFileName(), "/opt/anim");
}

TEST(MachineServices, EnvironmentHoldsOnlyWhatWasSet) {
  HeadlessMachine m;
  m.SetEnv("CMDLINE", "ANIM.EXE /T");
  FixedString value("unchanged");
  EXPECT_FALSE(m.GetEnv("PATH", value));
  // A failed lookup leaves the caller's string as it was, so a default can be put there
  // beforehand.
  EXPECT_EQ(value, "unchanged");
  EXPECT_TRUE(m.GetEnv("CMDLINE", value));
  EXPECT_EQ(value, "ANIM.EXE /T");
  EXPECT_FALSE(m.GetEnv("cmdline", value)) << "names are compared exactly";
}

TEST(MachineServices, CountryInfoCarriesACaseMapThatKeepsHighCharacters) {
  HeadlessMachine m;
  EXPECT_EQ(m.DosVersionMajor(), 7);
  std::uint8_t info[34] = {};
  ASSERT_TRUE(m.GetCountryInfo(info));
  // Offset 0x12 of the country block holds the far pointer to the case-map routine, which
  // CallCaseMap takes as its key.
  const std::uint32_t routine = LoadU32(info + 0x12);
  EXPECT_NE(routine, 0u);
  for (int c = 0x80; c <= 0xFF; ++c) EXPECT_EQ(m.CallCaseMap(routine, static_cast<std::uint8_t>(c)), c);
}

TEST(MachineServices, CountryInfoCanBeWithheld) {
  HeadlessMachine off;
  off.SetCountryInfoAvailable(false);
  std::uint8_t info[34] = {};
  EXPECT_FALSE(off.GetCountryInfo(info));

  HeadlessMachine old;
  old.SetDosVersion(2);
  EXPECT_EQ(old.DosVersionMajor(), 2);
  EXPECT_FALSE(old.GetCountryInfo(info)) << "country information needs DOS 3";
}

TEST(MachineServices, HeapSizeIsConfigurable) {
  HeadlessMachine m;
  m.SetHeapBytes(40000);
  void* line = m.Allocate(32000);
  EXPECT_NE(line, nullptr);
  // 40000 - 32000 leaves 8000 bytes, too few until the first block is freed.
  EXPECT_EQ(m.Allocate(10000), nullptr);
  m.Free(line);
  EXPECT_NE(m.Allocate(10000), nullptr);
}

TEST(MachineServices, VideoCallsReachTheCard) {
  HeadlessMachine m;
  VideoRegs regs;
  regs.ax = 0x0013;
  m.VideoBios(regs, nullptr);
  EXPECT_EQ(m.Card().Kind(), ScreenKind::Vga);
  m.WindowA()[5] = 3;
  EXPECT_EQ(m.Card().Memory()[5], 3);
  m.TextMode();
  EXPECT_EQ(m.Card().Kind(), ScreenKind::Text);
  // The mode set and the return to text mode leave one log entry each.
  EXPECT_EQ(m.Card().Log().size(), 2u);
}

TEST(MachineServices, ConsoleLinesAreCapturedAsWritten) {
  HeadlessMachine m;
  m.WriteLine("timer=40");
  m.WriteLine("");
  EXPECT_EQ(m.ConsoleLines(), (std::vector<std::string>{"timer=40", ""}));
}

}  // namespace
}  // namespace machine
