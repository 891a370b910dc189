// The output-name rule: extension test, forced extension and upper-casing, under the host's rules
// (the Linux face's) and under the design's DOS rules.
#include "builder/naming.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"

namespace {

struct NamingCase {
  const char* typed;
  const char* expected;
};

const std::string_view kHost = machine::kHostBuilderRules.separators;

// The design's rules, as the DOS face gives them: "\" alone separates, the whole name is upper-cased.
const machine::BuilderRules kDosRules = {"\\", true, "", {}};

std::string Output(const machine::BuilderRules& rules, const char* typed) {
  machine::HeadlessMachine machine;
  const CaseMap map = SetUpCaseMap(machine);
  return std::string(OutputName(machine, map, rules, FixedString(typed), "EXE").View());
}

class OutputNaming : public testing::TestWithParam<NamingCase> {};

TEST_P(OutputNaming, ForcesExeAndUpperCasesTheFileNamePart) {
  EXPECT_EQ(Output(machine::kHostBuilderRules, GetParam().typed), GetParam().expected);
}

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
  EXPECT_EQ(dot.position, 4);
}

TEST(FindExtensionDot, NoDotIsNoExtension) {
  const ExtensionDot dot = FindExtensionDot(FixedString("anim"), kHost);
  EXPECT_FALSE(dot.found);
  EXPECT_EQ(dot.position, 0);
}

TEST(FindExtensionDot, SeparatorBehindTheDotMeansNoExtension) {
  EXPECT_FALSE(FindExtensionDot(FixedString("a.b\\c"), kHost).found);
  EXPECT_FALSE(FindExtensionDot(FixedString("a.b/c"), kHost).found);
  EXPECT_EQ(FindExtensionDot(FixedString("a.b/c"), kHost).position, 2);
  EXPECT_TRUE(FindExtensionDot(FixedString("a.b/c"), kDosRules.separators).found);
}

TEST(FindExtensionDot, OnlySixtyFourCharactersBehindTheDotAreSearched) {
  const std::string behind64(64, 'x');
  EXPECT_FALSE(FindExtensionDot(FixedString("a." + std::string(63, 'x') + "\\"), kHost).found);
  EXPECT_TRUE(FindExtensionDot(FixedString("a." + behind64 + "\\b"), kHost).found);
}

TEST(ForceExtension, ExtensionIsCutToFourCharacters) {
  EXPECT_EQ(ForceExtension(FixedString("anim.fli"), FixedString("ABCDEF"), kHost).View(), "anim.ABCD");
  EXPECT_EQ(ForceExtension(FixedString("anim"), FixedString("ABCDEF"), kHost).View(), "anim.ABCD");
}

TEST(ForceExtension, OldExtensionIsDroppedWhateverItsLength) {
  EXPECT_EQ(ForceExtension(FixedString("a.verylongextension"), FixedString("EXE"), kHost).View(), "a.EXE");
}

TEST(ForceExtension, EmptyNameStaysEmpty) {
  EXPECT_TRUE(ForceExtension(FixedString(""), FixedString("EXE"), kHost).Empty());
}

// A directory as the exec-filename: the FLIC's file-name part, forced to .EXE and upper-cased, joined
// with the separator the directory name uses.
struct DirectoryCase {
  const char* directory;
  const char* flic;
  const char* expected;
};

class DirectoryNaming : public testing::TestWithParam<DirectoryCase> {};

TEST_P(DirectoryNaming, JoinsTheDirectoryWithTheFlicsProgramName) {
  machine::HeadlessMachine machine;
  const CaseMap map = SetUpCaseMap(machine);
  const DirectoryCase& c = GetParam();
  EXPECT_EQ(OutputNameInDirectory(machine, map, machine::kHostBuilderRules, FixedString(c.directory),
                                  FixedString(c.flic), "EXE")
                .View(),
            c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, DirectoryNaming,
                         testing::Values(DirectoryCase{"out", "anim.fli", "out/ANIM.EXE"},
                                         DirectoryCase{"out/", "flics/anim.fli", "out/ANIM.EXE"},
                                         DirectoryCase{".", "../Flics.Dir/anim", "./ANIM.EXE"},
                                         DirectoryCase{"C:\\OUT", "C:\\FLICS\\DEMO.FLC", "C:\\OUT\\DEMO.EXE"},
                                         DirectoryCase{"a/b\\c", "x.flc", "a/b\\c\\X.EXE"},
                                         DirectoryCase{"C:\\OUT\\", "demo.flc", "C:\\OUT\\DEMO.EXE"}));

TEST(DirectoryNaming, TakesTheTargetsExtension) {
  machine::HeadlessMachine machine;
  const CaseMap map = SetUpCaseMap(machine);
  EXPECT_EQ(OutputNameInDirectory(machine, map, machine::kHostBuilderRules, FixedString("web"),
                                  FixedString("a.flc"), "HTML")
                .View(),
            "web/A.HTML");
}

// On DOS only "\\" separates, and a bare directory name gets it.
TEST(DirectoryNaming, DosRulesJoinWithABackslash) {
  machine::HeadlessMachine machine;
  const CaseMap map = SetUpCaseMap(machine);
  EXPECT_EQ(OutputNameInDirectory(machine, map, kDosRules, FixedString("OUT"),
                                  FixedString("C:\\FLICS\\DEMO.FLC"), "EXE")
                .View(),
            "OUT\\DEMO.EXE");
}

TEST(NamesDirectory, TrailingSeparatorOrExistingDirectory) {
  machine::HeadlessMachine machine;
  EXPECT_TRUE(NamesDirectory(machine, FixedString("nowhere/")));
  EXPECT_TRUE(NamesDirectory(machine, FixedString("nowhere\\")));
  EXPECT_TRUE(NamesDirectory(machine, FixedString(".")));
  EXPECT_TRUE(NamesDirectory(machine, FixedString("/")));
  EXPECT_FALSE(NamesDirectory(machine, FixedString("")));
  EXPECT_FALSE(NamesDirectory(machine, FixedString("no-such-directory-here")));
}

}  // namespace
