// The VESA mode search: enumeration limits, the choice among matches, the controller status, the
// geometry it records and the run-time errors it raises.
#include "viewer/display/vesa_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/hex.h"
#include "display_support.h"

namespace {

using display_test::CallsWithAx;
using display_test::CardWith;
using display_test::Mode;
using display_test::RunOn;

struct SearchRun {
  int exitCode = -1;
  // Stays false when the search ends the program, because the assignment is then never reached. A
  // false result therefore means "not found" only together with exit code 0, which is why tests
  // check the code first.
  bool found = false;
};

SearchRun Search(machine::HeadlessMachine& machine, ViewerContext& ctx, std::uint16_t bitsPerPixel,
                 std::uint16_t width, std::uint16_t height) {
  SearchRun run;
  run.exitCode = RunOn(machine, ctx,
                       [&](ViewerContext& c) { run.found = FindVesaMode(c, bitsPerPixel, width, height); });
  return run;
}

// The run-time library's own report of `code` at the location the machine recorded.
std::string DefaultReport(machine::HeadlessMachine& machine, const std::string& code) {
  // This text matches no real report, so a run that recorded no location fails the comparison with
  // a readable message. The location itself is taken from the machine because the tests do not fix
  // an address, only that the printed one agrees with the recorded one.
  if (!machine.HasErrorLocation()) return "no error location";
  const machine::ErrorLocation at = machine.GetErrorLocation();
  return "Runtime error " + code + " at " + std::string(HexWord(at.segment).View()) + ":" +
         std::string(HexWord(at.offset).View()) + ".";
}

// Compares with a newly built state, so it suits only a context that no earlier search has
// changed. ChosenMode is left out on purpose: a search whose controller status fails still records
// it while these fields keep their initial values.
void ExpectDisplayUntouched(const DisplayState& d) {
  const DisplayState fresh;
  EXPECT_EQ(d.LastBank, fresh.LastBank);
  EXPECT_EQ(d.GranulesPerBank, fresh.GranulesPerBank);
  EXPECT_EQ(d.BytesPerPixel, fresh.BytesPerPixel);
  EXPECT_EQ(d.BytesPerLine, fresh.BytesPerLine);
  EXPECT_EQ(d.Window, fresh.Window);
}

TEST(FindVesaMode, SetsTheMatchingModeAndRecordsItsGeometry) {
  machine::HeadlessMachine machine;
  ViewerContext ctx(machine);
  // Measured before the search and compared after it, to show that the temporary blocks are given
  // back on the successful path.
  const std::uint32_t heapBefore = machine.Memory().HeapInUse();
  const SearchRun run = Search(machine, ctx, 16, 800, 600);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.found);
  const DisplayState& d = ctx.display;
  EXPECT_EQ(d.ChosenMode, 0x114);
  EXPECT_EQ(d.BytesPerPixel, 2);
  // 800 pixels of 2 bytes. One granule per bank follows from 64 KiB granularity, and LastBank 255
  // makes the first bank selection move the window.
  EXPECT_EQ(d.BytesPerLine, 1600);
  EXPECT_EQ(d.GranulesPerBank, 1);
  EXPECT_EQ(d.LastBank, 255);
  EXPECT_EQ(d.Window, machine.Card().WindowA());
  // Byte 25 of the VBE mode information block holds the bits per pixel, so this shows that the
  // chosen mode's description was kept, not that of the last mode listed.
  EXPECT_EQ(d.ChosenModeInfo[25], 16);
  EXPECT_EQ(machine.Card().ModeNumber(), 0x114);
  EXPECT_EQ(machine.Memory().HeapInUse(), heapBefore);

  // One controller call, one description per listed mode in list order, then the mode set.
  const auto& log = machine.Card().Log();
  const auto& modes = machine.Card().Config().modes;
  ASSERT_EQ(log.size(), modes.size() + 2);
  EXPECT_EQ(log.front().ax, 0x4F00);
  for (std::size_t i = 0; i < modes.size(); ++i) {
    EXPECT_EQ(log[i + 1].ax, 0x4F01);
    EXPECT_EQ(log[i + 1].cx, modes[i].number);
  }
  EXPECT_EQ(log.back().ax, 0x4F02);
  EXPECT_EQ(log.back().bx, 0x114);
}

// Nothing is cached between calls: the second search asks the controller again and describes each
// mode again, which doubles both counts. Its result replaces the first one, leaving 0x103 as the
// chosen mode.
TEST(FindVesaMode, RepeatsTheWholeEnumerationOnEveryCall) {
  machine::HeadlessMachine machine;
  ViewerContext ctx(machine);
  RunOn(machine, ctx, [](ViewerContext& c) {
    FindVesaMode(c, 8, 640, 480);
    FindVesaMode(c, 8, 800, 600);
  });
  EXPECT_EQ(CallsWithAx(machine, 0x4F00).size(), 2u);
  EXPECT_EQ(CallsWithAx(machine, 0x4F01).size(), 2 * machine.Card().Config().modes.size());
  EXPECT_EQ(ctx.display.ChosenMode, 0x103);
}

// A list of `listed` modes whose only 640x480x8 entry sits at `targetIndex`.
machine::CardConfig LongList(std::uint16_t listed, std::uint16_t targetIndex) {
  std::vector<machine::CardMode> modes;
  for (std::uint16_t i = 0; i < listed; ++i) {
    const std::uint16_t number = static_cast<std::uint16_t>(0x100 + i);
    // The other entries are 100 lines high, so none can match 640x480 whatever its width. A hit
    // can come only from the target.
    modes.push_back(i == targetIndex ? Mode(number, 640, 480, 8)
                                     : Mode(number, static_cast<std::uint16_t>(100 + i), 100, 8));
  }
  return CardWith(modes);
}

struct LongListCase {
  const char* name;
  std::uint16_t listed;
  std::uint16_t targetIndex;
  bool found;
  std::size_t described;
};

class LongModeList : public testing::TestWithParam<LongListCase> {};

// The limit applies to the describing calls and not just to the match: with 130 or 200 modes
// listed, 128 are described. Indexes count from 0, so 127 is the last one considered and 128 is
// already too late. The list of 3 with its target first is still described in full, because a
// match does not stop the enumeration.
TEST_P(LongModeList, OnlyTheFirst128ModesAreConsidered) {
  const LongListCase& c = GetParam();
  machine::HeadlessMachine machine(LongList(c.listed, c.targetIndex));
  ViewerContext ctx(machine);
  const SearchRun run = Search(machine, ctx, 8, 640, 480);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.found, c.found);
  EXPECT_EQ(CallsWithAx(machine, 0x4F01).size(), c.described);
  EXPECT_EQ(CallsWithAx(machine, 0x4F02).size(), c.found ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Lists, LongModeList,
                         testing::Values(LongListCase{"LastOf128", 128, 127, true, 128},
                                         LongListCase{"LastOf130", 130, 127, true, 128},
                                         LongListCase{"Index128Of130", 130, 128, false, 128},
                                         LongListCase{"Index129Of200", 200, 129, false, 128},
                                         LongListCase{"FirstOf3", 3, 0, true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FindVesaMode, LastOfSeveralMatchingModesWins) {
  machine::CardMode padded = Mode(0x130, 640, 480, 8);
  // The longer scan line sets this mode apart from 0x101, which has the same size and depth.
  // Reading 1024 back shows that the pitch comes from the winning mode's description and is not
  // worked out as 640 * 1.
  padded.bytesPerScanLine = 1024;
  machine::HeadlessMachine machine(CardWith({Mode(0x101, 640, 480, 8), Mode(0x103, 800, 600, 8), padded}));
  ViewerContext ctx(machine);
  const SearchRun run = Search(machine, ctx, 8, 640, 480);
  ASSERT_TRUE(run.found);
  const auto sets = CallsWithAx(machine, 0x4F02);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].bx, 0x130);
  EXPECT_EQ(ctx.display.ChosenMode, 0x130);
  EXPECT_EQ(ctx.display.BytesPerLine, 1024);
}

struct DepthCase {
  const char* name;
  std::uint8_t listedBits;
  std::uint16_t requestedBits;
  bool found;
};

class DepthMatch : public testing::TestWithParam<DepthCase> {};

// There is no nearest-depth rule, not even between 15 and 16 bits. A caller that accepts either
// has to search once for each, as the hicolor cases of the mode selection do.
TEST_P(DepthMatch, BitsPerPixelMustBeEqual) {
  const DepthCase& c = GetParam();
  machine::HeadlessMachine machine(CardWith({Mode(0x110, 640, 480, c.listedBits)}));
  ViewerContext ctx(machine);
  EXPECT_EQ(Search(machine, ctx, c.requestedBits, 640, 480).found, c.found);
}

INSTANTIATE_TEST_SUITE_P(Depths, DepthMatch,
                         testing::Values(DepthCase{"FifteenForFifteen", 15, 15, true},
                                         DepthCase{"FifteenNotForSixteen", 15, 16, false},
                                         DepthCase{"SixteenNotForFifteen", 16, 15, false},
                                         DepthCase{"TwentyFourNotForThirtyTwo", 24, 32, false},
                                         DepthCase{"ThirtyTwoForThirtyTwo", 32, 32, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FindVesaMode, MatchOnResolutionAloneLeavesTheDisplayAsItWas) {
  machine::HeadlessMachine machine(CardWith({Mode(0x101, 640, 480, 8)}));
  ViewerContext ctx(machine);
  const SearchRun run = Search(machine, ctx, 16, 640, 480);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_FALSE(run.found);
  EXPECT_TRUE(CallsWithAx(machine, 0x4F02).empty());
  // The card is still in text mode, so a failed match costs the caller nothing on the screen.
  EXPECT_EQ(machine.Card().Kind(), machine::ScreenKind::Text);
  ExpectDisplayUntouched(ctx.display);
}

// Fixes the order inside the search: the mode is set and ChosenMode stored before the controller
// status is judged, and the geometry is recorded only after that. A false result therefore does
// not mean that the screen was left alone, and a caller that gives up may have to restore text
// mode itself.
TEST(FindVesaMode, FailingControllerStatusAfterAMatchSetsTheModeButReportsFalse) {
  machine::CardConfig config = CardWith({Mode(0x101, 640, 480, 8)});
  config.controllerFails = true;
  machine::HeadlessMachine machine(config);
  ViewerContext ctx(machine);
  const SearchRun run = Search(machine, ctx, 8, 640, 480);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_FALSE(run.found);
  EXPECT_EQ(machine.Card().Kind(), machine::ScreenKind::Vesa);
  EXPECT_EQ(machine.Card().ModeNumber(), 0x101);
  EXPECT_EQ(ctx.display.ChosenMode, 0x101);
  ExpectDisplayUntouched(ctx.display);
}

TEST(FindVesaMode, NoVesaBiosFindsNothingAndSetsNoMode) {
  machine::CardConfig config = machine::CardConfig::HostDefault();
  config.vesa = false;
  machine::HeadlessMachine machine(config);
  ViewerContext ctx(machine);
  const std::uint32_t heapBefore = machine.Memory().HeapInUse();
  const SearchRun run = Search(machine, ctx, 8, 640, 480);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_FALSE(run.found);
  ASSERT_EQ(machine.Card().Log().size(), 1u);
  EXPECT_EQ(machine.Card().Log()[0].ax, 0x4F00);
  // The controller block has to be released on this early way out as well.
  EXPECT_EQ(machine.Memory().HeapInUse(), heapBefore);
  ExpectDisplayUntouched(ctx.display);
}

// An empty list is an ordinary "not found" and not an error: the run ends with code 0, with no
// mode described and none set.
TEST(FindVesaMode, EmptyModeListFindsNothing) {
  machine::HeadlessMachine machine(CardWith({}));
  ViewerContext ctx(machine);
  const SearchRun run = Search(machine, ctx, 8, 640, 480);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_FALSE(run.found);
  EXPECT_TRUE(CallsWithAx(machine, 0x4F01).empty());
  EXPECT_TRUE(CallsWithAx(machine, 0x4F02).empty());
}

TEST(FindVesaMode, ModeListInsideTheControllerBlockIsReadBeforeTheBlockIsFreed) {
  machine::CardConfig config = machine::CardConfig::HostDefault();
  // Once the block is released, a list stored inside it may no longer be read. The full count of
  // descriptions below shows that the walk reached the end of the list, and 0x121 that the right
  // entry was taken from it.
  config.modeListInsideBlock = true;
  machine::HeadlessMachine machine(config);
  ViewerContext ctx(machine);
  const SearchRun run = Search(machine, ctx, 32, 640, 480);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.found);
  EXPECT_EQ(ctx.display.ChosenMode, 0x121);
  EXPECT_EQ(CallsWithAx(machine, 0x4F01).size(), config.modes.size());
}

TEST(FindVesaMode, ModeTheBiosDoesNotDescribeNeverMatches) {
  machine::CardMode undescribed = Mode(0x101, 640, 480, 8);
  // Size and depth would match, so only the missing description can cause the failure. The search
  // does ask about the mode once and then ignores it.
  undescribed.described = false;
  machine::HeadlessMachine machine(CardWith({undescribed}));
  ViewerContext ctx(machine);
  EXPECT_FALSE(Search(machine, ctx, 8, 640, 480).found);
  EXPECT_EQ(CallsWithAx(machine, 0x4F01).size(), 1u);
}

struct GranularityCase {
  std::uint16_t granularityKiB;
  std::uint16_t granulesPerBank;
};

class Granularity : public testing::TestWithParam<GranularityCase> {};

// The value is 64 divided by the granularity with the fraction dropped: 4 gives 16, 24 gives 2,
// and anything above 64 gives 0. A result of 0 is accepted here, and the banked window then shows
// each bank at position 0.
TEST_P(Granularity, GivesGranulesPerBankByIntegerDivision) {
  machine::HeadlessMachine machine(CardWith({Mode(0x101, 640, 480, 8, GetParam().granularityKiB)}));
  ViewerContext ctx(machine);
  ASSERT_TRUE(Search(machine, ctx, 8, 640, 480).found);
  EXPECT_EQ(ctx.display.GranulesPerBank, GetParam().granulesPerBank);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Granularity,
                         testing::Values(GranularityCase{64, 1}, GranularityCase{4, 16},
                                         GranularityCase{1, 64}, GranularityCase{24, 2},
                                         GranularityCase{65, 0}, GranularityCase{128, 0}),
                         [](const auto& info) { return "KiB" + std::to_string(info.param.granularityKiB); });

// 64 / 0 raises run-time error 200 inside the search. The mode number and LastBank 255 are already
// in place by then, which puts both steps before the division. The search never returns, so only
// the exit code and the console line report the outcome.
TEST(FindVesaMode, GranularityZeroIsADivisionByZeroAfterTheModeIsSet) {
  machine::HeadlessMachine machine(CardWith({Mode(0x101, 640, 480, 8, 0)}));
  ViewerContext ctx(machine);
  const SearchRun run = Search(machine, ctx, 8, 640, 480);
  EXPECT_EQ(run.exitCode, 200);
  EXPECT_EQ(machine.Card().ModeNumber(), 0x101);
  EXPECT_EQ(ctx.display.LastBank, 255);
  ASSERT_EQ(machine.ConsoleLines().size(), 1u);
  EXPECT_EQ(machine.ConsoleLines()[0], DefaultReport(machine, "200"));
}

// A 4-bit mode can match and be set, because the pixel size is judged only afterwards. The program
// then ends with its own message and code 1 instead of a run-time error report, and no call
// returns the display to text mode.
TEST(FindVesaMode, UnknownPixelSizeEndsWithALineAndKeepsTheGraphicsMode) {
  machine::HeadlessMachine machine(CardWith({Mode(0x102, 640, 480, 4)}));
  ViewerContext ctx(machine);
  const SearchRun run = Search(machine, ctx, 4, 640, 480);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(machine.ConsoleLines(), std::vector<std::string>{"bad pixel size:4"});
  EXPECT_EQ(machine.Card().Kind(), machine::ScreenKind::Vesa);
  EXPECT_TRUE(CallsWithAx(machine, 0x0003).empty());
}

struct HeapCase {
  const char* name;
  std::uint32_t heapBytes;
};

class ExhaustedHeap : public testing::TestWithParam<HeapCase> {};

TEST_P(ExhaustedHeap, IsRunTimeError203) {
  machine::HeadlessMachine machine;
  // The limit is set before the search makes its first allocation, so the search itself is what
  // runs out of room. Both sizes must end with the same error, whichever of the two blocks fails.
  machine.SetHeapBytes(GetParam().heapBytes);
  ViewerContext ctx(machine);
  EXPECT_EQ(Search(machine, ctx, 8, 640, 480).exitCode, 203);
  ASSERT_EQ(machine.ConsoleLines().size(), 1u);
  EXPECT_EQ(machine.ConsoleLines()[0], DefaultReport(machine, "203"));
}

// 256 bytes hold no controller block; 1 KiB holds it but not the table of 13 records.
INSTANTIATE_TEST_SUITE_P(Heaps, ExhaustedHeap,
                         testing::Values(HeapCase{"NoRoomForTheControllerBlock", 256},
                                         HeapCase{"NoRoomForTheModeTable", 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
