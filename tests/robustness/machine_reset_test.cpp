// One machine for many runs, as the fuzzer keeps it: after a reset, a run sees exactly what it
// would see on a new machine, whatever ran before.
#include "tests/robustness/hostile_flics.h"
#include "tests/robustness/robustness_support.h"

namespace {

using namespace robustness;

// Everything one run leaves behind that the test compares, copied out of the machine so that it
// outlives it.
struct Outcome {
  int exitCode = 0;
  std::vector<std::string> lines;
  std::vector<std::uint8_t> memory;
  std::vector<std::uint8_t> dac;
};

// Both machines play the same file, so lines that name it match.
Outcome PlayOn(WatchedMachine& machine, const flicwriter::Bytes& flic, const std::string& own) {
  machine.WatchFrameOf(flic);
  Outcome outcome;
  outcome.exitCode = PlayBounded(machine, own, false);
  outcome.lines = machine.ConsoleLines();
  const machine::VideoCard::Unguarded whole(machine.Card());
  const std::uint8_t* memory = machine.Card().Memory();
  outcome.memory.assign(memory, memory + machine.Card().MemorySize());
  outcome.dac.assign(machine.Card().Dac(), machine.Card().Dac() + 768);
  return outcome;
}

TEST(MachineReset, NextRunIsTheRunOfANewMachine) {
  const std::vector<HostileFlic> flics = HostileFlics();
  ASSERT_GE(flics.size(), 4u);
  for (const TestCard& card : TestCards()) {
    WatchedMachine reused(card.config);
    for (std::size_t i = 0; i < 4; ++i) {
      const flicwriter::Bytes flic = flicwriter::Serialize(flics[i].make());
      const ScratchFile own("reset.exe", flicwriter::SelfViewing(StandInViewer(), flic));
      WatchedMachine fresh(card.config);
      const Outcome expected = PlayOn(fresh, flic, own.Path());
      reused.Reset();
      const Outcome got = PlayOn(reused, flic, own.Path());
      EXPECT_EQ(got.exitCode, expected.exitCode) << card.name << " " << flics[i].name;
      EXPECT_EQ(got.lines, expected.lines) << card.name << " " << flics[i].name;
      EXPECT_TRUE(got.memory == expected.memory) << card.name << " " << flics[i].name;
      EXPECT_EQ(got.dac, expected.dac) << card.name << " " << flics[i].name;
    }
  }
}

}  // namespace
