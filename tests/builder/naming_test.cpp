// The output-name rule: extension test, forced extension and upper-casing, under the host's rules
// (the Linux face's) and under the design's DOS rules.
#include "builder/naming.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"

namespace {

// Checks how a typed name becomes the output name. Two tables run OutputName as a whole, one under
// the host's rules and one under DOS rules; the remaining tests call its building blocks,
// FindExtensionDot and ForceExtension, directly. The rule sets differ in which characters separate
// directories and in how much of the name is upper-cased.
struct NamingCase {
  const char* typed;
  const char* expected;
};

// Holds both "/" and "\", as the separator tests below show.
const std::string_view kHost = machine::kHostBuilderRules.separators;

// The design's rules, as the DOS face gives them: "\" alone separates, the whole name is upper-cased.
const machine::BuilderRules kDosRules = {"\\", true, "", {}};

// The machine serves to set up the case map and is passed on to OutputName; no file is needed.
std::string Output(const machine::BuilderRules& rules, const char* typed) {
  machine::HeadlessMachine machine;
  const CaseMap map = SetUpCaseMap(machine);
  return std::string(OutputName(machine, map, rules, FixedString(typed), "EXE").View());
}

class OutputNaming : public testing::TestWithParam<NamingCase> {};

TEST_P(OutputNaming, ForcesExeAndUpperCasesTheFileNamePart) {
  EXPECT_EQ(Output(machine::kHostBuilderRules, GetParam().typed), GetParam().expected);
}

// A dot in a directory name is no extension, so Flics/Sub.Dir/anim gets .EXE appended and keeps
// its directories as typed. A lone dot at the end counts as an empty extension, and an empty name
// stays empty.
INSTANTIATE_TEST_SUITE_P(Table, OutputNaming,
                         testing::Values(NamingCase{"anim.fli", "ANIM.EXE"},
                                         NamingCase{"C:\\FLICS\\DEMO.FLC", "C:\\FLICS\\DEMO.EXE"},
                                         NamingCase{"anim", "ANIM.EXE"}, NamingCase{"out.com", "OUT.EXE"},
                                         NamingCase{"out.", "OUT.EXE"}, NamingCase{"out", "OUT.EXE"},
                                         NamingCase{".\\anim", ".\\ANIM.EXE"},
                                         NamingCase{"../anim", "../ANIM.EXE"},
                                         NamingCase{"flics/anim.fli", "flics/ANIM.EXE"},
                                         NamingCase{"Flics/Sub.Dir/anim", "Flics/Sub.Dir/ANIM.EXE"},
                                         NamingCase{"c:\\flics\\demo.flc", "c:\\flics\\DEMO.EXE"},
                                         NamingCase{"anim.longext", "ANIM.EXE"}, NamingCase{"", ""}));

class DosOutputNaming : public testing::TestWithParam<NamingCase> {};

// In "../anim" the last dot is the second character and no "\" follows it, so "/anim" counts as
// the extension. Dropping it leaves one dot, and adding .EXE gives "..EXE".
TEST_P(DosOutputNaming, ForcesExeAndUpperCasesTheWholeName) {
  EXPECT_EQ(Output(kDosRules, GetParam().typed), GetParam().expected);
}

// The design's own cases: a "/" is no separator, so "../anim" ends in an extension.
INSTANTIATE_TEST_SUITE_P(Table, DosOutputNaming,
                         testing::Values(NamingCase{"anim.fli", "ANIM.EXE"},
                                         NamingCase{"C:\\FLICS\\DEMO.FLC", "C:\\FLICS\\DEMO.EXE"},
                                         NamingCase{"c:\\flics\\demo.flc", "C:\\FLICS\\DEMO.EXE"},
                                         NamingCase{"anim", "ANIM.EXE"}, NamingCase{"out.com", "OUT.EXE"},
                                         NamingCase{"out.", "OUT.EXE"}, NamingCase{".\\anim", ".\\ANIM.EXE"},
                                         NamingCase{"../anim", "..EXE"},
                                         NamingCase{"flics.d/anim", "FLICS.EXE"},
                                         NamingCase{"sub.dir\\anim", "SUB.DIR\\ANIM.EXE"}));

TEST(FindExtensionDot, LastDotCountsFromOne) {
  const ExtensionDot dot = FindExtensionDot(FixedString("a.b.fli"), kHost);
  EXPECT_TRUE(dot.found);
  // In "a.b.fli" the dots are characters 2 and 4, and the later one counts.
  EXPECT_EQ(dot.position, 4);
}

TEST(FindExtensionDot, NoDotIsNoExtension) {
  const ExtensionDot dot = FindExtensionDot(FixedString("anim"), kHost);
  EXPECT_FALSE(dot.found);
  // Counting from one leaves 0 free to mean that there is no dot.
  EXPECT_EQ(dot.position, 0);
}

TEST(FindExtensionDot, SeparatorBehindTheDotMeansNoExtension) {
  EXPECT_FALSE(FindExtensionDot(FixedString("a.b\\c"), kHost).found);
  EXPECT_FALSE(FindExtensionDot(FixedString("a.b/c"), kHost).found);
  // The position still names the last dot when found is false, so callers must test found and not
  // the position.
  EXPECT_EQ(FindExtensionDot(FixedString("a.b/c"), kHost).position, 2);
  EXPECT_TRUE(FindExtensionDot(FixedString("a.b/c"), kDosRules.separators).found);
}

TEST(FindExtensionDot, OnlySixtyFourCharactersBehindTheDotAreSearched) {
  // With 63 fillers the "\" is the 64th character behind the dot and is still seen. With 64 it is
  // the 65th, goes unnoticed, and the dot counts as an extension.
  const std::string behind64(64, 'x');
  EXPECT_FALSE(FindExtensionDot(FixedString("a." + std::string(63, 'x') + "\\"), kHost).found);
  EXPECT_TRUE(FindExtensionDot(FixedString("a." + behind64 + "\\b"), kHost).found);
}

// The cut applies both when an old extension is replaced and when one is added.
TEST(ForceExtension, ExtensionIsCutToFourCharacters) {
  EXPECT_EQ(ForceExtension(FixedString("anim.fli"), FixedString("ABCDEF"), kHost).View(), "anim.ABCD");
  EXPECT_EQ(ForceExtension(FixedString("anim"), FixedString("ABCDEF"), kHost).View(), "anim.ABCD");
}

TEST(ForceExtension, OldExtensionIsDroppedWhateverItsLength) {
  EXPECT_EQ(ForceExtension(FixedString("a.verylongextension"), FixedString("EXE"), kHost).View(), "a.EXE");
}

TEST(ForceExtension, EmptyNameStaysEmpty) {
  // Otherwise an empty name would turn into a bare ".EXE".
  EXPECT_TRUE(ForceExtension(FixedString(""), FixedString("EXE"), kHost).Empty());
}

}  // namespace
