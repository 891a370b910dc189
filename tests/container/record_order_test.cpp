// Where the frame loop finds each record, in which order it shows them over several passes, and
// how the pass count and the loop limit end playback.
#include <gtest/gtest.h>

#include "loop_support.h"

namespace {

using loop_test::MarkedFlic;
using loop_test::MarkedRecord;
using loop_test::OffsetsOf;
using loop_test::Play;
using loop_test::Playback;

constexpr std::uint16_t kFli = 0xAF11;
constexpr std::uint16_t kFlc = 0xAF12;

struct LayoutCase {
  const char* name;
  std::uint16_t magic;
  std::optional<std::uint32_t> oframe1;
  std::optional<std::uint32_t> oframe2;
};

class RecordLayout : public testing::TestWithParam<LayoutCase> {};

// Records 0..3 on the first pass, then 1..3 again, whatever oframe fields an FLI-style header
// holds and whatever oframe2 an FLC header holds.
TEST_P(RecordLayout, TwoPassesShowRecordsZeroToRingThenOneToRing) {
  flicwriter::Flic flic = MarkedFlic(GetParam().magic, 4);
  flic.oframe1Override = GetParam().oframe1;
  flic.oframe2Override = GetParam().oframe2;
  Playback p;
  Play(p, flicwriter::Serialize(flic), {"/L2"});
  EXPECT_EQ(p.exitCode, 0);
  EXPECT_EQ(p.Indices(), (std::vector<std::int32_t>{0, 1, 2, 3, 1, 2, 3}));
  EXPECT_EQ(p.Offsets(), OffsetsOf(flic, {0, 1, 2, 3, 1, 2, 3}));
  EXPECT_EQ(p.ctx.loop.PassCount, 2);
  EXPECT_TRUE(p.machine.ConsoleLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, RecordLayout,
                         testing::Values(LayoutCase{"Fli", kFli, std::nullopt, std::nullopt},
                                         LayoutCase{"FliIgnoresOframeFields", kFli, 5000u, 7000u},
                                         LayoutCase{"Flc", kFlc, std::nullopt, std::nullopt},
                                         LayoutCase{"FlcIgnoresOframe2", kFlc, std::nullopt, 128u},
                                         LayoutCase{"MagicZeroWithoutOframe1IsFliStyle", 0, 0u, 9999u}),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                           return std::string(info.param.name);
                         });

// Extra data between the header and record 0 looks like a record itself; an FLC skips it.
TEST(RecordPlacement, FlcStartsAtOframe1BehindExtraDataAndFindsRecordOneBehindRecordZero) {
  flicwriter::Flic flic = MarkedFlic(kFlc, 3);
  flicwriter::Flic decoy = MarkedFlic(kFlc, 1);
  decoy.records[0] = MarkedRecord(40);
  const flicwriter::Bytes decoyBytes = flicwriter::Serialize(decoy);
  flic.prefix.assign(decoyBytes.begin() + 128, decoyBytes.end());
  Playback p;
  Play(p, flicwriter::Serialize(flic), {"/L2"});
  EXPECT_EQ(p.exitCode, 0);
  EXPECT_EQ(p.Indices(), (std::vector<std::int32_t>{0, 1, 2, 1, 2}));
  EXPECT_EQ(p.Offsets(), OffsetsOf(flic, {0, 1, 2, 1, 2}));
  EXPECT_EQ(p.ctx.loop.RestartPosition - p.ctx.file.FlicStart, OffsetsOf(flic, {1})[0]);
}

TEST(RecordPlacement, FliStartsAtOffset128EvenWhenOframe1PointsElsewhere) {
  flicwriter::Flic flic = MarkedFlic(kFli, 3);
  flic.oframe1Override = 200;
  Playback p;
  Play(p, flicwriter::Serialize(flic), {"/L1"});
  ASSERT_EQ(p.shown.size(), 3u);
  EXPECT_EQ(p.shown[0].offset, 128);
  EXPECT_EQ(p.ctx.file.FirstFramePosition - p.ctx.file.FlicStart, 128);
}

TEST(Passes, OneFrameShowsRecordsZeroAndOneThenRecordOneOnly) {
  const flicwriter::Flic flic = MarkedFlic(kFlc, 2);
  Playback p;
  Play(p, flicwriter::Serialize(flic), {"/L4"});
  EXPECT_EQ(p.Indices(), (std::vector<std::int32_t>{0, 1, 1, 1, 1}));
  EXPECT_EQ(p.Offsets(), OffsetsOf(flic, {0, 1, 1, 1, 1}));
}

struct LimitCase {
  const char* option;
  std::size_t framesShown;
};

class LoopLimit : public testing::TestWithParam<LimitCase> {};

// Playback stops right after the ring frame of the last pass: its picture is frame 0's.
TEST_P(LoopLimit, EndsAfterTheRingFrameOfTheLastPass) {
  Playback p;
  Play(p, flicwriter::Serialize(MarkedFlic(kFli, 5)), {GetParam().option});
  EXPECT_EQ(p.exitCode, 0);
  ASSERT_EQ(p.shown.size(), GetParam().framesShown);
  EXPECT_EQ(p.shown.back().index, 4);
  EXPECT_EQ(p.ctx.loop.FrameIndex, 1);
}

INSTANTIATE_TEST_SUITE_P(Limits, LoopLimit,
                         testing::Values(LimitCase{"/L1", 5}, LimitCase{"/L2", 9}, LimitCase{"/L3", 13}),
                         [](const testing::TestParamInfo<LimitCase>& info) {
                           return std::string("Limit") + std::string(info.param.option).substr(2);
                         });

// A limit the pass count never equals plays on until Esc; the frame whose end read Esc is the last.
TEST(LoopLimit, ZeroAndNegativeLimitsPlayUntilEsc) {
  for (const char* option : {"/L0", "/L-1", "/L-7"}) {
    Playback p;
    Play(p, flicwriter::Serialize(MarkedFlic(kFli, 4)), {option},
         [](machine::HeadlessMachine& m) { m.QueueKeys("\x1b", 40); });
    EXPECT_EQ(p.exitCode, 0) << option;
    ASSERT_EQ(p.shown.size(), 40u) << option;
    // 40 frames: record 0, then 13 passes over records 1..3.
    EXPECT_EQ(p.shown.back().index, 3) << option;
    EXPECT_EQ(p.ctx.loop.PassCount, 13) << option;
  }
}

TEST(Esc, FinishesTheCurrentFrameAndAdvancesTheIndexBeforeStopping) {
  const flicwriter::Flic flic = MarkedFlic(kFlc, 4);
  Playback p;
  Play(p, flicwriter::Serialize(flic), {"/T"}, [](machine::HeadlessMachine& m) { m.QueueKeys("\x1b", 2); });
  EXPECT_EQ(p.exitCode, 0);
  ASSERT_EQ(p.shown.size(), 2u);
  // The record was read to its end before the key test.
  EXPECT_EQ(p.shown[1].fileEnd, OffsetsOf(flic, {2})[0]);
  EXPECT_EQ(p.ctx.loop.FrameIndex, 2);
  EXPECT_TRUE(p.ctx.loop.StopRequested);
  ASSERT_EQ(p.machine.ConsoleLines().size(), 1u);
  EXPECT_EQ(p.machine.Card().Kind(), machine::ScreenKind::Text);
}

// 65,535 frames pass a 16-bit signed counter; the wrap still comes after the ring frame.
TEST(Passes, SixtyFiveThousandFramesPlayToTheRingFrame) {
  flicwriter::Flic flic;
  flic.magic = kFlc;
  flic.width = 320;
  flic.height = 200;
  flic.records.assign(65536, flicwriter::Frame{});
  Playback p;
  Play(p, flicwriter::Serialize(flic), {"/L1"});
  EXPECT_EQ(p.exitCode, 0);
  ASSERT_EQ(p.shown.size(), 65536u);
  EXPECT_EQ(p.shown[40000].index, 40000);
  EXPECT_EQ(p.shown[40000].offset, 128 + 40000 * 16);
  EXPECT_EQ(p.shown.back().index, 65535);
  EXPECT_EQ(p.ctx.loop.PassCount, 1);
}

}  // namespace
