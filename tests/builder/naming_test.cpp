// The output-name rule: extension test, forced extension and upper-casing of the file-name part.
#include "builder/naming.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"

namespace {

struct NamingCase {
  const char* typed;
  const char* expected;
};

class OutputNaming : public testing::TestWithParam<NamingCase> {};

TEST_P(OutputNaming, ForcesExeAndUpperCasesTheFileNamePart) {
  machine::HeadlessMachine machine;
  const CaseMap map = SetUpCaseMap(machine);
  EXPECT_EQ(OutputName(machine, map, FixedString(GetParam().typed), "EXE").View(), GetParam().expected);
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

TEST(FindExtensionDot, LastDotCountsFromOne) {
  const ExtensionDot dot = FindExtensionDot(FixedString("a.b.fli"));
  EXPECT_TRUE(dot.found);
  EXPECT_EQ(dot.position, 4);
}

TEST(FindExtensionDot, NoDotIsNoExtension) {
  const ExtensionDot dot = FindExtensionDot(FixedString("anim"));
  EXPECT_FALSE(dot.found);
  EXPECT_EQ(dot.position, 0);
}

TEST(FindExtensionDot, SeparatorBehindTheDotMeansNoExtension) {
  EXPECT_FALSE(FindExtensionDot(FixedString("a.b\\c")).found);
  EXPECT_FALSE(FindExtensionDot(FixedString("a.b/c")).found);
  EXPECT_EQ(FindExtensionDot(FixedString("a.b/c")).position, 2);
}

TEST(FindExtensionDot, OnlySixtyFourCharactersBehindTheDotAreSearched) {
  const std::string behind64(64, 'x');
  EXPECT_FALSE(FindExtensionDot(FixedString("a." + std::string(63, 'x') + "\\")).found);
  EXPECT_TRUE(FindExtensionDot(FixedString("a." + behind64 + "\\b")).found);
}

TEST(ForceExtension, ExtensionIsCutToFourCharacters) {
  EXPECT_EQ(ForceExtension(FixedString("anim.fli"), FixedString("ABCDEF")).View(), "anim.ABCD");
  EXPECT_EQ(ForceExtension(FixedString("anim"), FixedString("ABCDEF")).View(), "anim.ABCD");
}

TEST(ForceExtension, OldExtensionIsDroppedWhateverItsLength) {
  EXPECT_EQ(ForceExtension(FixedString("a.verylongextension"), FixedString("EXE")).View(), "a.EXE");
}

TEST(ForceExtension, EmptyNameStaysEmpty) {
  EXPECT_TRUE(ForceExtension(FixedString(""), FixedString("EXE")).Empty());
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
  EXPECT_EQ(OutputNameInDirectory(machine, map, FixedString(c.directory), FixedString(c.flic), "EXE").View(),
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
  EXPECT_EQ(OutputNameInDirectory(machine, map, FixedString("web"), FixedString("a.flc"), "HTML").View(),
            "web/A.HTML");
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
