// The chunk walk of the VGA path: FLI_COPY, PSTAMP, BYTE_RUN, BLACK, empty frames and the end at
// an unhandled chunk type.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "machine/video/video_card.h"
#include "tests/decode_vga/vga_support.h"
#include "tests/flicwriter/random_pictures.h"

namespace vgatest {
namespace {

// Plays single records on a screen filled with the sentinel, then reads video memory to see which
// bytes were drawn and which were left alone. Many records end with a marker chunk that stores
// 0x42 at offset 0: it appears only if the walk resumed exactly at the next chunk header, and it
// is why the expected pictures have their first byte replaced. The last tests cover a chunk that
// changes colours instead of pixels, and types that end the program.
Picture Numbered(std::uint16_t height) {
  Picture p = Picture::Filled(320, height, 1, 0);
  // 251 does not divide the width, so neighbouring rows differ and a shifted row shows: offset 0
  // holds 0, while offset 320 holds 320 - 251 = 69.
  for (std::size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = static_cast<std::uint8_t>(i % 251);
  return p;
}

TEST(VgaFrame, FliCopyFillsOffsetsZeroTo63999InOrder) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  const Picture picture = Numbered(200);
  ASSERT_EQ(rig.Play(OneFrame({flicwriter::FliCopy(picture), Marker(0x42)})), 0);
  Bytes expected = picture.pixels;
  expected[0] = 0x42;
  EXPECT_EQ(rig.VisibleScreen(), expected);
  // 320 * 200 = 64000 is the first offset below the visible rows, and 65535 is the last of the 64
  // KiB window.
  EXPECT_EQ(rig.Memory()[64000], kSentinel);
  EXPECT_EQ(rig.Memory()[65535], kSentinel);
}

TEST(VgaFrame, PstampOfSizeSixPassesOverNothing) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ASSERT_EQ(rig.Play(OneFrame({flicwriter::Pstamp(0), Marker(0x42)})), 0);
  EXPECT_EQ(rig.ChangedInFirstBank(), std::vector<std::size_t>{0});
  EXPECT_EQ(rig.Memory()[0], 0x42);
}

TEST(VgaFrame, PstampOfSize1206PassesOver1200Bytes) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ASSERT_EQ(rig.Play(OneFrame({flicwriter::Pstamp(1200), Marker(0x42)})), 0);
  EXPECT_EQ(rig.ChangedInFirstBank(), std::vector<std::size_t>{0});
  EXPECT_EQ(rig.Memory()[0], 0x42);
}

TEST(VgaFrame, FrameWithNoChunksDrawsNothing) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  flicwriter::Frame frame;
  frame.chunks = {Marker(0x42)};
  // The marker is still in the record, so an untouched screen shows that the chunk count, not the
  // data present, drives the walk.
  frame.chunksOverride = 0;
  ASSERT_EQ(rig.Play(Animation({frame})), 0);
  EXPECT_TRUE(rig.ChangedInFirstBank().empty());
}

TEST(VgaFrame, NegativeChunkCountDrawsNothing) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  flicwriter::Frame frame;
  frame.chunks = {Marker(0x42)};
  // As a signed 16-bit count this is -32768; taken as unsigned it would be 32768 and the marker
  // would be drawn.
  frame.chunksOverride = 0x8000;
  ASSERT_EQ(rig.Play(Animation({frame})), 0);
  EXPECT_TRUE(rig.ChangedInFirstBank().empty());
}

TEST(VgaFrame, ByteRunDrawsRowsThreeHundredTwentyBytesApart) {
  std::mt19937 rng(77);
  const Picture picture = testpictures::RandomPicture(rng, 320, 200, 1);
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ASSERT_EQ(rig.Play(OneFrame({flicwriter::ByteRun(picture), Marker(0x42)})), 0);
  Bytes expected = picture.pixels;
  expected[0] = 0x42;
  EXPECT_EQ(rig.VisibleScreen(), expected);
}

TEST(VgaFrame, ByteRunPacketsRepeatOnPositiveCountsAndCopyOnNegative) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ByteSink body;
  // Three packets: 7 repeated three times, then 1, 2, 3 copied, then a count of 0 with no data
  // byte after it.
  body.U8(3).S8(3).U8(7).S8(-3).U8(1).U8(2).U8(3).S8(0);  // row 0
  body.U8(0);                                             // row 1: no packets
  for (int row = 2; row < 200; ++row) body.U8(0);
  ASSERT_EQ(rig.Play(OneFrame({flicwriter::Raw(flicwriter::kByteRun, body.bytes), Marker(0x42)})), 0);
  // Starts at offset 1 because the marker has replaced the first 7.
  EXPECT_EQ(Bytes(rig.Memory() + 1, rig.Memory() + 6), (Bytes{7, 7, 1, 2, 3}));
  EXPECT_EQ(rig.ChangedInFirstBank().size(), 6u);
}

TEST(VgaFrame, ByteRunRowsPastTheScreenAreConsumedNotWrapped) {
  std::mt19937 rng(78);
  // Three rows too many end at offset 64960, still inside the window, so rows drawn there by
  // mistake would break the sentinel check below.
  const Picture tall = testpictures::RandomPicture(rng, 320, 203, 1);
  flicwriter::Frame frame;
  frame.chunks = {flicwriter::ByteRun(tall), Marker(0x42)};
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ASSERT_EQ(rig.Play(Animation({frame}, 203)), 0);
  Bytes expected(tall.pixels.begin(), tall.pixels.begin() + kScreenBytes);
  expected[0] = 0x42;
  EXPECT_EQ(rig.VisibleScreen(), expected);
  EXPECT_TRUE(std::all_of(rig.Memory() + kScreenBytes, rig.Memory() + 65536,
                          [](std::uint8_t b) { return b == kSentinel; }));
}

TEST(VgaFrame, BlackClearsTheWholeScreen) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ASSERT_EQ(rig.Play(OneFrame({flicwriter::Black()})), 0);
  EXPECT_EQ(rig.VisibleScreen(), Bytes(kScreenBytes, 0));
  EXPECT_EQ(rig.Memory()[64000], kSentinel);
}

TEST(VgaFrame, BlackRowsPastTheScreenAreNotDrawn) {
  flicwriter::Frame frame;
  frame.chunks = {flicwriter::Black()};
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  ASSERT_EQ(rig.Play(Animation({frame}, 205)), 0);
  EXPECT_EQ(rig.VisibleScreen(), Bytes(kScreenBytes, 0));
  EXPECT_TRUE(std::all_of(rig.Memory() + kScreenBytes, rig.Memory() + 65536,
                          [](std::uint8_t b) { return b == kSentinel; }));
}

TEST(VgaFrame, PaletteChunkSetsTheColoursAndTheWalkGoesOn) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  flicwriter::PaletteChange change;
  change.skip = 2;
  change.rgb = {10, 20, 30};
  ASSERT_EQ(rig.Play(OneFrame({flicwriter::Color64({change}), Marker(0x42)})), 0);
  // Each colour takes three DAC bytes, so skipping two colours puts the first red at 2 * 3 = 6 and
  // its blue at 8.
  EXPECT_EQ(rig.machine.Card().Dac()[6], 10);
  EXPECT_EQ(rig.machine.Card().Dac()[8], 30);
  EXPECT_EQ(rig.Memory()[0], 0x42);
}

struct Unhandled {
  std::uint16_t type;
};

class UnhandledChunk : public testing::TestWithParam<Unhandled> {};

TEST_P(UnhandledChunk, EndsWithTheReportInTextModeAndExitCodeOne) {
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  const std::uint16_t type = GetParam().type;
  flicwriter::Flic flic = OneFrame({Marker(0x42), flicwriter::Raw(type, Bytes(10, 0)), Marker(0x43)});
  // The record has only three chunks, so the 7 in the expected message can come only from this
  // frame count.
  flic.framesOverride = 7;
  EXPECT_EQ(rig.Play(flic), 1);
  // The type prints as unsigned: 0xFFFF must be reported as 65535, not -1.
  const std::string t = std::to_string(type);
  // The reported size counts the 6-byte chunk header plus the 10 body bytes.
  EXPECT_EQ(rig.machine.ConsoleLines(),
            (std::vector<std::string>{"ERROR: Unrecognized chunk type, " + t + " in frame 0, chunk 2 of 7.",
                                      "2", "chunk type=" + t, "chunk size=16"}));
  EXPECT_EQ(rig.machine.Card().Kind(), machine::ScreenKind::Text);
}

INSTANTIATE_TEST_SUITE_P(Types, UnhandledChunk,
                         testing::Values(Unhandled{99}, Unhandled{25}, Unhandled{27}, Unhandled{0},
                                         Unhandled{0xFFFF}),
                         [](const testing::TestParamInfo<Unhandled>& info) {
                           return "Type" + std::to_string(info.param.type);
                         });

}  // namespace
}  // namespace vgatest
