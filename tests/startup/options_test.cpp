// The option pass: recognition, the playback settings it sets and the ends it takes.
#include "viewer/startup/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup_support.h"

namespace {

using startup_test::RunWithContext;

// Runs the option pass alone on a headless machine and compares the settings and console lines it
// leaves behind. ApplyOn does the run for every test. Accepted parameters must let the pass return
// without output, while a rejected one must end the program with exit code 1 and a single line.
// The settings are read after the run in both cases, so the tests can also see what was applied
// before a rejection.
struct Outcome {
  bool passed = false;  // the option pass returned
  int exitCode = -1;
  PlaybackSettings settings;
  std::vector<std::string> lines;
};

Outcome ApplyOn(const std::vector<std::string>& params) {
  machine::HeadlessMachine machine;
  machine.SetParams(params);
  ViewerContext ctx(machine);
  Outcome outcome;
  // ApplyOptions does not return when it rejects a parameter, so passed stays false and the reason
  // is found in exitCode and lines. The context lives outside the run and keeps its settings
  // either way.
  outcome.exitCode = RunWithContext(machine, ctx, [&](ViewerContext& c) {
    ApplyOptions(c);
    outcome.passed = true;
  });
  outcome.settings = ctx.settings;
  outcome.lines = machine.ConsoleLines();
  return outcome;
}

struct AcceptedCase {
  std::vector<std::string> params;
  bool showTimer;
  std::int32_t speedOverride;
  std::int32_t loopLimit;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of
// AcceptedCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const AcceptedCase& c, std::ostream* os) {
  for (const std::string& p : c.params) *os << '[' << p << ']';
}

class AcceptedOptions : public testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedOptions, SetTheSettingsSilently) {
  const AcceptedCase& c = GetParam();
  const Outcome outcome = ApplyOn(c.params);
  ASSERT_TRUE(outcome.passed);
  EXPECT_TRUE(outcome.lines.empty());
  EXPECT_EQ(outcome.settings.ShowTimer, c.showTimer);
  EXPECT_EQ(outcome.settings.SpeedOverride, c.speedOverride);
  EXPECT_EQ(outcome.settings.LoopLimit, c.loopLimit);
}

// The defaults are false, -1 and -1. /Q is known by one letter but /AD and /FS need two, and text
// behind them is ignored. /Z and /B must carry a valid number, though it changes none of the three
// settings checked here.
INSTANTIATE_TEST_SUITE_P(
    NoEffect, AcceptedOptions,
    testing::Values(AcceptedCase{{}, false, -1, -1}, AcceptedCase{{"/Q"}, false, -1, -1},
                    AcceptedCase{{"/q"}, false, -1, -1}, AcceptedCase{{"/QUIET"}, false, -1, -1},
                    AcceptedCase{{"/AD"}, false, -1, -1}, AcceptedCase{{"/ad"}, false, -1, -1},
                    AcceptedCase{{"/AD2"}, false, -1, -1}, AcceptedCase{{"/FS"}, false, -1, -1},
                    AcceptedCase{{"/fs"}, false, -1, -1}, AcceptedCase{{"/FSX"}, false, -1, -1},
                    AcceptedCase{{"/Z12"}, false, -1, -1}, AcceptedCase{{"/z-3"}, false, -1, -1},
                    AcceptedCase{{"/B$ff"}, false, -1, -1}, AcceptedCase{{"/b0"}, false, -1, -1}));

INSTANTIATE_TEST_SUITE_P(Timer, AcceptedOptions,
                         testing::Values(AcceptedCase{{"/T"}, true, -1, -1},
                                         AcceptedCase{{"/t"}, true, -1, -1},
                                         AcceptedCase{{"/TIMER"}, true, -1, -1},
                                         AcceptedCase{{"/T", "/T"}, true, -1, -1}));

// A missing or unreadable number stores -1 instead of being refused. The last /S decides, even
// when it is bad: /S100 followed by /Sx ends at -1, not at 100. Other negative values are kept as
// given, as -5 shows.
INSTANTIATE_TEST_SUITE_P(
    Speed, AcceptedOptions,
    testing::Values(AcceptedCase{{"/S100"}, false, 100, -1}, AcceptedCase{{"/s0"}, false, 0, -1},
                    AcceptedCase{{"/S"}, false, -1, -1}, AcceptedCase{{"/S-1"}, false, -1, -1},
                    AcceptedCase{{"/S$64"}, false, 100, -1}, AcceptedCase{{"/S-5"}, false, -5, -1},
                    AcceptedCase{{"/Sfast"}, false, -1, -1}, AcceptedCase{{"/S100", "/S200"}, false, 200, -1},
                    AcceptedCase{{"/S100", "/Sx"}, false, -1, -1}));

// /L follows the same rules as /S: a bad number sets -1 and a later option replaces an earlier
// one. Zero is stored as 0 and stays distinct from the default.
INSTANTIATE_TEST_SUITE_P(
    Loops, AcceptedOptions,
    testing::Values(AcceptedCase{{"/L1"}, false, -1, 1}, AcceptedCase{{"/l2"}, false, -1, 2},
                    AcceptedCase{{"/L0"}, false, -1, 0}, AcceptedCase{{"/L"}, false, -1, -1},
                    AcceptedCase{{"/L3", "/Lx"}, false, -1, -1}, AcceptedCase{{"/L3", "/L5"}, false, -1, 5}));

INSTANTIATE_TEST_SUITE_P(Together, AcceptedOptions,
                         testing::Values(AcceptedCase{{"/T", "/S50", "/L2", "/Q", "/FS"}, true, 50, 2},
                                         AcceptedCase{{"/l2", "/ad", "/t", "/z1", "/s$A"}, true, 10, 2}));

struct RejectedCase {
  std::vector<std::string> params;
  std::string line;
};

void PrintTo(const RejectedCase& c, std::ostream* os) {
  for (const std::string& p : c.params) *os << '[' << p << ']';
}

class RejectedOptions : public testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedOptions, EndTheProgramWithOneLine) {
  const RejectedCase& c = GetParam();
  const Outcome outcome = ApplyOn(c.params);
  EXPECT_FALSE(outcome.passed);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.lines, std::vector<std::string>{c.line});
}

// A number must be attached to its option: in "/S 50" the /S is accepted with an empty tail and
// "50" is then refused as a parameter of its own. The message repeats the parameter as typed,
// without changing its case.
INSTANTIATE_TEST_SUITE_P(Illegal, RejectedOptions,
                         testing::Values(RejectedCase{{"/X"}, "Illegal parameter: /X"},
                                         RejectedCase{{"/A"}, "Illegal parameter: /A"},
                                         RejectedCase{{"/F"}, "Illegal parameter: /F"},
                                         RejectedCase{{"/"}, "Illegal parameter: /"},
                                         RejectedCase{{"QUIET"}, "Illegal parameter: QUIET"},
                                         RejectedCase{{"/xyz"}, "Illegal parameter: /xyz"},
                                         RejectedCase{{"/S", "50"}, "Illegal parameter: 50"},
                                         RejectedCase{{"/T", "/aX", "/Q"}, "Illegal parameter: /aX"}));

// Unlike /S and /L, the options /Z and /B end the program when their number is missing or invalid.
// "/zoom" is thus option Z with the bad number "oom", and $100000000 fails because it exceeds 32
// bits.
INSTANTIATE_TEST_SUITE_P(BadNumber, RejectedOptions,
                         testing::Values(RejectedCase{{"/Z"}, "Error: Bad parameter, \"/Z\"."},
                                         RejectedCase{{"/B12x"}, "Error: Bad parameter, \"/B12x\"."},
                                         RejectedCase{{"/zoom"}, "Error: Bad parameter, \"/zoom\"."},
                                         RejectedCase{{"/b$100000000"},
                                                      "Error: Bad parameter, \"/b$100000000\"."}));

// Parameters are handled in order, so the /T behind the illegal one never takes effect.
TEST(Options, PassStopsAtTheIllegalParameter) {
  const Outcome outcome = ApplyOn({"/X", "/T"});
  EXPECT_EQ(outcome.lines, std::vector<std::string>{"Illegal parameter: /X"});
  EXPECT_FALSE(outcome.settings.ShowTimer);
}

// Settings made before the failure stay: 20 is already stored when /B12x ends the pass, and /L4 is
// not reached.
TEST(Options, PassStopsAtTheBadNumber) {
  const Outcome outcome = ApplyOn({"/S20", "/B12x", "/L4"});
  EXPECT_EQ(outcome.settings.SpeedOverride, 20);
  EXPECT_EQ(outcome.settings.LoopLimit, -1);
}

}  // namespace
