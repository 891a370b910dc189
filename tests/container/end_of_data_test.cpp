// The end of the FLIC's data: records the file does not hold end the pass, a pass with no
// record still runs its frame end, and frame data beyond a record's end is never decoded.
#include <gtest/gtest.h>

#include "loop_support.h"

namespace {

using loop_test::MarkedFlic;
using loop_test::OffsetsOf;
using loop_test::Play;
using loop_test::Playback;

constexpr std::uint16_t kFli = 0xAF11;
constexpr std::uint16_t kFlc = 0xAF12;

flicwriter::Bytes CutAt(flicwriter::Bytes bytes, std::int32_t length) {
  bytes.resize(static_cast<std::size_t>(length));
  return bytes;
}

TEST(EndOfData, MissingRingFrameEndsThePassAtTheLastRecord) {
  flicwriter::Flic flic = MarkedFlic(kFlc, 4);
  flic.framesOverride = 4;  // the ring frame, record 4, is not in the file
  Playback p;
  Play(p, flicwriter::Serialize(flic), {"/L2"});
  EXPECT_EQ(p.exitCode, 0);
  EXPECT_EQ(p.Indices(), (std::vector<std::int32_t>{0, 1, 2, 3, 1, 2, 3}));
  EXPECT_EQ(p.Offsets(), OffsetsOf(flic, {0, 1, 2, 3, 1, 2, 3}));
  EXPECT_EQ(p.ctx.loop.PassCount, 2);
  EXPECT_TRUE(p.machine.ConsoleLines().empty());  // a missing ring frame is no cut
}

// The one line that follows the playback of a cut animation.
std::vector<std::string> CutWarning(Playback& p, int frame, int frames) {
  return {"Warning: " + std::string(p.machine.OwnFileName()) + " is cut short: the file ends in frame " +
          std::to_string(frame) + " of " + std::to_string(frames) + "."};
}

TEST(EndOfData, FileCutInsideAFrameHeaderEndsThePassBeforeThatRecord) {
  const flicwriter::Flic flic = MarkedFlic(kFli, 5);
  const std::int32_t cut = OffsetsOf(flic, {3})[0] + 9;
  Playback p;
  Play(p, CutAt(flicwriter::Serialize(flic), cut), {"/L3"});
  EXPECT_EQ(p.exitCode, 0);
  EXPECT_EQ(p.Indices(), (std::vector<std::int32_t>{0, 1, 2, 1, 2, 1, 2}));
  EXPECT_EQ(p.Offsets(), OffsetsOf(flic, {0, 1, 2, 1, 2, 1, 2}));
  EXPECT_EQ(p.machine.ConsoleLines(), CutWarning(p, 3, 4));
}

// The cut record is shown as far as the file holds it; its chunk walk ends at the FLIC's end.
TEST(EndOfData, BodyShorterThanItsSizeIsShownThenThePassEnds) {
  flicwriter::Flic flic = MarkedFlic(kFlc, 4);
  flic.records[2].chunks.push_back(flicwriter::Pstamp(500));
  const std::int32_t cut = OffsetsOf(flic, {2})[0] + 16 + 6 + 12 + 6 + 100;
  Playback p;
  Play(p, CutAt(flicwriter::Serialize(flic), cut), {"/L2"});
  EXPECT_EQ(p.exitCode, 0);
  EXPECT_EQ(p.Indices(), (std::vector<std::int32_t>{0, 1, 2, 1, 2}));
  ASSERT_EQ(p.shown.size(), 5u);
  EXPECT_EQ(p.shown[2].fileEnd, cut);  // nothing read beyond the FLIC, the trailer included
  EXPECT_EQ(p.shown[2].chunkIndex, 2);
  EXPECT_EQ(p.machine.ConsoleLines(), CutWarning(p, 2, 3));
}

// The buffer still holds the bytes of a larger earlier frame; a later frame that claims more
// chunks than its record holds stops at its own end instead of walking them.
TEST(EndOfData, ChunkCountBeyondTheRecordStopsAtTheRecordsEnd) {
  flicwriter::Flic flic = MarkedFlic(kFlc, 3);
  flic.records[0].chunks.push_back(flicwriter::Pstamp(3000));
  flic.records[1].chunksOverride = 6;
  Playback p;
  Play(p, flicwriter::Serialize(flic), {"/L1"});
  ASSERT_EQ(p.shown.size(), 3u);
  EXPECT_EQ(p.shown[0].chunkIndex, 2);
  EXPECT_EQ(p.shown[1].chunkIndex, 2);
  EXPECT_EQ(p.shown[1].fileEnd, OffsetsOf(flic, {2})[0]);
  EXPECT_EQ(p.Offsets(), OffsetsOf(flic, {0, 1, 2}));
}

// With frames = 0 the restart record is never recorded: every later pass finds nothing to read,
// keeps the picture and runs one frame end, so the loop limit counts the passes.
TEST(EndOfData, NoFramesShowsRecordZeroAndCountsEmptyPasses) {
  Playback p;
  Play(p, flicwriter::Serialize(MarkedFlic(kFli, 1)), {"/L3"});
  EXPECT_EQ(p.exitCode, 0);
  EXPECT_EQ(p.machine.KeyTests(), 3u);
  ASSERT_EQ(p.shown.size(), 3u);
  EXPECT_EQ(p.shown[0].offset, 128);
  EXPECT_EQ(p.ctx.loop.PassCount, 3);
  EXPECT_EQ(p.ctx.loop.RestartPosition, 0);
  EXPECT_TRUE(p.machine.ConsoleLines().empty());
}

TEST(EndOfData, NoFramesWithoutLimitWaitsEachPassAndEndsOnEsc) {
  Playback p;
  Play(p, flicwriter::Serialize(MarkedFlic(kFlc, 1, 100)), {"/T"}, [](machine::HeadlessMachine& m) {
    m.SetClockStep(0);
    m.QueueKeys("\x1b", 6);
  });
  EXPECT_EQ(p.exitCode, 0);
  ASSERT_EQ(p.shown.size(), 6u);
  for (std::size_t i = 1; i < p.shown.size(); ++i)
    EXPECT_EQ(p.shown[i].clock - p.shown[i - 1].clock, 100) << i;
  EXPECT_EQ(p.ctx.loop.PassCount, 6);
  EXPECT_EQ(p.machine.ConsoleLines(), std::vector<std::string>{"timer=500"});
}

// At speed 0 an empty pass has no wait; it gives the processor away instead of spinning.
TEST(EndOfData, NoFramesAtSpeedZeroIdlesOnEveryEmptyPass) {
  Playback p;
  Play(p, flicwriter::Serialize(MarkedFlic(kFli, 1)), {"/S0"}, [](machine::HeadlessMachine& m) {
    m.SetClockStep(0);
    m.QueueKeys("\x1b", 5);
  });
  EXPECT_EQ(p.exitCode, 0);
  ASSERT_EQ(p.shown.size(), 5u);
  for (std::size_t i = 2; i < p.shown.size(); ++i)
    EXPECT_GE(p.shown[i].clock - p.shown[i - 1].clock, 10) << i;
}

// A record wholly or partly outside the FLIC's data is not read: its bytes would belong to the
// viewer or the trailer.
TEST(EndOfData, RecordOneOutsideTheFlicEndsEveryPass) {
  flicwriter::Flic flic = MarkedFlic(kFlc, 3);
  flic.records[0].sizeOverride = -100000;  // record 1 would lie before the FLIC
  Playback p;
  Play(p, flicwriter::Serialize(flic), {"/L3"});
  EXPECT_EQ(p.exitCode, 0);
  EXPECT_EQ(p.machine.KeyTests(), 3u);
  EXPECT_EQ(p.ctx.loop.PassCount, 3);
}

struct NoFrameCase {
  const char* name;
  std::uint16_t magic;
  std::optional<std::uint32_t> oframe1;
  std::int32_t flicLength;  // -1: the whole FLIC
};

class NoFrameZero : public testing::TestWithParam<NoFrameCase> {};

TEST_P(NoFrameZero, IsReportedAsOneErrorLineWithExitCodeOne) {
  flicwriter::Flic flic = MarkedFlic(GetParam().magic, 2);
  flic.oframe1Override = GetParam().oframe1;
  flicwriter::Bytes bytes = flicwriter::Serialize(flic);
  if (GetParam().flicLength >= 0) bytes = CutAt(bytes, GetParam().flicLength);
  Playback p;
  Play(p, bytes, {});
  EXPECT_EQ(p.exitCode, 1);
  ASSERT_EQ(p.machine.ConsoleLines().size(), 1u);
  EXPECT_EQ(p.machine.ConsoleLines()[0],
            "Error: " + std::string(p.machine.OwnFileName()) + ": the animation holds no frame.");
  EXPECT_EQ(p.machine.Card().Kind(), machine::ScreenKind::Text);
  EXPECT_EQ(p.machine.KeyTests(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoFrameZero,
    testing::Values(NoFrameCase{"HeaderOnly", kFli, std::nullopt, 128},
                    NoFrameCase{"CutInsideFrameZerosHeader", kFli, std::nullopt, 128 + 15},
                    NoFrameCase{"Oframe1BeyondTheEnd", kFlc, 100000u, -1},
                    NoFrameCase{"Oframe1IntoTheTrailer", kFlc, 128 + 32 + 33 - 8, -1}),
    [](const testing::TestParamInfo<NoFrameCase>& info) { return std::string(info.param.name); });

}  // namespace
