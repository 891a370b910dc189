// The bare viewer plays a FLIC file named as its first parameter; a self-viewing program keeps
// the design's parameter rules; /? lists the options and keys.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "startup_support.h"
#include "viewer/run_viewer.h"

namespace {

using startup_test::ScratchFile;

// Runs the whole viewer on a headless machine whose own file either has no animation behind it or
// is a self-viewing program, and checks how the parameters are read in each case. RunOn takes the
// own file and the parameters and hands back exit code, console lines, present count and one
// sampled pixel. OneFrameFlic supplies a 64x40 picture filled with 9, used as the named file, as
// the attached animation and, cut off, as the broken file.
flicwriter::Bytes OneFrameFlic() {
  flicwriter::Flic flic;
  flic.magic = 0xAF12;
  flic.width = 64;
  flic.height = 40;
  flic.speed = 10;
  flicwriter::Frame first;
  first.chunks.push_back(flicwriter::ByteRun(flicwriter::Picture::Filled(64, 40, 1, 9)));
  flic.records = {first, flicwriter::Frame{}};
  return flicwriter::Serialize(flic);
}

struct Outcome {
  int exitCode = -1;
  std::vector<std::string> lines;
  std::uint32_t presents = 0;
  std::uint8_t firstPixel = 0;
};

Outcome RunOn(const std::string& ownFile, std::vector<std::string> params) {
  machine::HeadlessMachine machine;
  machine.SetOwnFile(ownFile);
  machine.SetParams(std::move(params));
  Outcome outcome;
  machine.onKeyTest = [&outcome](machine::HeadlessMachine& m) {
    // The stored count is tested before it is updated, so sampling repeats until a key test has
    // seen a present, and the sample from that test is kept. The offset is the top left corner of
    // the centred picture: row 240 - 20 = 220, column 320 - 32 = 288.
    if (outcome.presents == 0) outcome.firstPixel = m.Card().Memory()[240 * 640 - 20 * 640 + 320 - 32];
    outcome.presents = m.Presents();
  };
  outcome.exitCode = machine.Run([](machine::Machine& m) { RunViewer(m); });
  outcome.lines = machine.ConsoleLines();
  return outcome;
}

class BareViewer : public testing::Test {
 protected:
  // The last four bytes are the trailer; zero there means that no animation is attached.
  const ScratchFile bare_{"bare_anivu.bin", flicwriter::Bytes(3000, 0)};
  const ScratchFile flic_{"named.flc", OneFrameFlic()};
};

TEST_F(BareViewer, PlaysTheFlicNamedFirstWithTheOptionsBehindIt) {
  // The absolute path begins with a slash, as an option does, and the relative one does not; both
  // must be taken as the file.
  for (const std::string& name : {flic_.Path(), std::filesystem::relative(flic_.Path()).string()}) {
    SCOPED_TRACE(name);
    const Outcome played = RunOn(bare_.Path(), {name, "/L1", "/T"});
    EXPECT_EQ(played.exitCode, 0);
    ASSERT_EQ(played.lines.size(), 1u);
    EXPECT_EQ(played.lines[0].rfind("timer=", 0), 0u) << played.lines[0];
    EXPECT_GE(played.presents, 1u);
    EXPECT_EQ(played.firstPixel, 9);  // the centred picture on the 640x480 screen
  }
}

TEST_F(BareViewer, OptionsBehindTheNameFollowTheDesignsRules) {
  const Outcome played = RunOn(bare_.Path(), {flic_.Path(), "/X"});
  EXPECT_EQ(played.exitCode, 1);
  EXPECT_EQ(played.lines, std::vector<std::string>{"Illegal parameter: /X"});
}

TEST_F(BareViewer, NamedFileThatCannotBePlayedSaysWhy) {
  const flicwriter::Bytes whole = OneFrameFlic();
  // 50 bytes are fewer than the 128 of a FLIC header, so the file opens but its header cannot be
  // read whole.
  const ScratchFile cut("cut.flc", flicwriter::Bytes(whole.begin(), whole.begin() + 50));
  const std::string missing = testing::TempDir() + "/no_such.flc";
  const struct {
    std::string name;
    std::string line;
  } cases[] = {
      {missing, "Error: " + missing + ": cannot be read: No such file or directory."},
      {cut.Path(), "Error: " + cut.Path() + ": the FLIC is shorter than its header."},
      {testing::TempDir(), "Error: " + testing::TempDir() + ": cannot be read: Is a directory."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome played = RunOn(bare_.Path(), {c.name});
    EXPECT_EQ(played.exitCode, 1);
    EXPECT_EQ(played.lines, std::vector<std::string>{c.line});
  }
}

TEST_F(BareViewer, AnOptionFirstIsAnOption) {
  const Outcome played = RunOn(bare_.Path(), {"/X"});
  EXPECT_EQ(played.lines, std::vector<std::string>{"Illegal parameter: /X"});
}

// A self-viewing program plays its own animation: a file name is an illegal parameter there (and
// one beginning with "/T" is the option /T, as the design reads its options).
TEST(SelfViewingProgram, KeepsTheDesignsParameterRules) {
  const ScratchFile program("program.bin",
                            flicwriter::SelfViewing(flicwriter::Bytes(64, 0x90), OneFrameFlic()));
  const ScratchFile flic("other.flc", OneFrameFlic());
  // An absolute path such as /tmp/... would be read as the option /T, because option letters match
  // in either case and further text is ignored. The relative path cannot be mistaken for an
  // option.
  const std::string relative = std::filesystem::relative(flic.Path()).string();
  const Outcome played = RunOn(program.Path(), {relative, "/L1"});
  EXPECT_EQ(played.exitCode, 1);
  EXPECT_EQ(played.lines, std::vector<std::string>{"Illegal parameter: " + relative});
}

// A self-viewing program names itself first (its file's name without folder and extension), the
// bare viewer says how to give it a file; every line fits 80 columns, so none wraps.
TEST(Help, QuestionMarkListsTheOptionsAndKeysAndEndsWithZero) {
  const ScratchFile program("program.bin",
                            flicwriter::SelfViewing(flicwriter::Bytes(64, 0x90), OneFrameFlic()));
  const ScratchFile bare("bare.bin", flicwriter::Bytes(3000, 0));
  const std::pair<std::string, std::string> cases[] = {{program.Path(), "program [options]"},
                                                       {bare.Path(), "anivu FILE [options]"}};
  for (const auto& [own, usage] : cases) {
    const Outcome shown = RunOn(own, {"/T", "/?", "/X"});
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_EQ(shown.presents, 0u);
    ASSERT_FALSE(shown.lines.empty());
    EXPECT_EQ(shown.lines[0], usage);
    std::string text;
    for (const std::string& line : shown.lines) {
      EXPECT_LT(line.size(), 80u) << line;
      text += line + "\n";
    }
    for (const char* item : {"/T", "/S<ms>", "/L<n>", "/?", "Esc", "Space", "1-9", "Ctrl+C end"})
      EXPECT_NE(text.find(item), std::string::npos) << item;
  }
}

}  // namespace
