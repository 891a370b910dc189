// Finding the animation behind the viewer in the own file, and the values its header gives.
#include "viewer/container/self_location.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/little_endian.h"
#include "tests/startup/startup_support.h"

namespace {

using flicwriter::Bytes;
using startup_test::RunWithContext;
using startup_test::ScratchFile;
using startup_test::ScratchNest;

// The fill steps by 7, so neighbouring bytes differ and the pattern repeats only after 256 bytes:
// 3, 10, 17 and so on, with byte 37 wrapping from 262 to 6. Header bytes read from a wrong place
// inside the viewer therefore show up in a comparison.
Bytes ViewerBytes(std::size_t length) {
  Bytes viewer(length);
  for (std::size_t i = 0; i < length; ++i) viewer[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return viewer;
}

// The two records, one with a chunk and one empty, put data behind the 128-byte header, so FlicEnd
// lies past HeaderEnd. HeaderOf uses this animation as its base and changes single header fields.
flicwriter::Flic SmallFlc() {
  flicwriter::Flic flic;
  flic.magic = 0xAF12;
  flic.width = 4;
  flic.height = 2;
  flic.speed = 40;
  flicwriter::Frame frame;
  frame.chunks.push_back(flicwriter::Black());
  flic.records = {frame, flicwriter::Frame{}};
  return flic;
}

// The trailer rule that the viewer and flicexport share, at the edges of what it accepts.
struct TrailerCase {
  const char* name;
  std::int64_t fileSize;
  // Signed, because the trailer's 32 bits are read as a signed offset: the case -5 must be turned
  // down, not taken as a huge start.
  std::int32_t start;
  bool placed;
};

class TrailerRule : public testing::TestWithParam<TrailerCase> {};

TEST_P(TrailerRule, PlacesTheAnimationBetweenTheTrailersValueAndTheTrailer) {
  const TrailerCase& c = GetParam();
  std::uint8_t trailer[kTrailerSize];
  // The cast keeps the bit pattern, so -5 goes into the trailer as 0xFFFFFFFB.
  StoreU32(trailer, static_cast<std::uint32_t>(c.start));
  FlicPlace place;
  ASSERT_EQ(FlicPlaceFromTrailer(c.fileSize, trailer, place), c.placed);
  // The place is compared only for accepted trailers; for a refused one the test asks nothing
  // about its contents.
  if (c.placed) {
    EXPECT_EQ(place.start, c.start);
    // The end is exclusive and leaves the trailer out: a file of 1000 bytes gives 996.
    EXPECT_EQ(place.end, c.fileSize - kTrailerSize);
  }
}

// With 1000 bytes the trailer begins at 996. Start 868 leaves exactly 128 bytes for the header,
// start 869 only 127. A file of 131 bytes is one short of header plus trailer (132), and
// 0x80000000 is one more than the largest signed 32-bit value.
INSTANTIATE_TEST_SUITE_P(Edges, TrailerRule,
                         testing::Values(TrailerCase{"HeaderJustFits", 1000, 1000 - 4 - 128, true},
                                         TrailerCase{"OneByteShortOfAHeader", 1000, 1000 - 4 - 127, false},
                                         TrailerCase{"SmallestStart", 1000, 1, true},
                                         TrailerCase{"ZeroOfTheBareViewer", 1000, 0, false},
                                         TrailerCase{"Negative", 1000, -5, false},
                                         TrailerCase{"FileShorterThanTrailerAndHeader", 131, 1, false},
                                         TrailerCase{"FileBeyondTheViewersOffsets", 0x80000000LL, 16, false}),
                         [](const testing::TestParamInfo<TrailerCase>& info) { return info.param.name; });

struct Located {
  int exitCode = -1;
  // Set only when LocateFlic comes back to its caller. It stays false when LocateFlic ends the run
  // with an error, which is how the tests tell the two outcomes apart.
  bool returned = false;
  AnimationFile file;
  FlicHeader header;
  std::vector<std::string> lines;
};

// Runs LocateFlic alone on a headless machine whose own file is the given path. Machine and
// context live only as long as this call, so whatever a test wants to check is copied into the
// result before returning.
Located LocateIn(const std::string& ownFile) {
  machine::HeadlessMachine machine;
  machine.SetOwnFile(ownFile);
  ViewerContext ctx(machine);
  Located located;
  located.exitCode = RunWithContext(machine, ctx, [&](ViewerContext& c) {
    // If this ends the run, the two statements below are skipped: returned stays false and there
    // is no close. After a normal return FlicFile is still open, and closing it falls to this
    // helper.
    LocateFlic(c);
    located.returned = true;
    c.machine.Close(c.file.FlicFile);
  });
  // Copied after the run in both outcomes; after an error, exitCode and lines are what the tests
  // look at.
  located.file = ctx.file;
  located.header = ctx.flicHeader;
  located.lines = machine.ConsoleLines();
  return located;
}

// The viewer is 1000 bytes long, so the header covers 1000 to 1127 and HeaderEnd is 1128. FlicEnd
// is the start plus the animation's own size, without the trailer that follows it.
TEST(LocateFlic, ReadsTheTrailerAndTheHeaderBehindTheViewer) {
  const Bytes flic = flicwriter::Serialize(SmallFlc());
  const ScratchFile own("located.bin", flicwriter::SelfViewing(ViewerBytes(1000), flic));
  const Located located = LocateIn(own.Path());
  ASSERT_TRUE(located.returned);
  EXPECT_TRUE(located.lines.empty());
  EXPECT_EQ(located.file.FlicStart, 1000);
  EXPECT_EQ(located.file.FlicEnd, static_cast<std::int32_t>(1000 + flic.size()));
  EXPECT_EQ(located.file.HeaderEnd, 1128);
  EXPECT_TRUE(std::equal(flic.begin(), flic.begin() + 128, located.header.bytes));
  EXPECT_EQ(located.header.magic(), 0xAF12);
  EXPECT_EQ(located.header.width(), 4);
}

// Both limits at once: the smallest start that is accepted, 1, and an animation of nothing but its
// header. 1 + 128 = 129 is then HeaderEnd as well as FlicEnd, so equality of the two must pass.
TEST(LocateFlic, AcceptsAHeaderThatEndsAtTheTrailer) {
  const Bytes flic = flicwriter::Serialize(SmallFlc());
  const Bytes headerOnly(flic.begin(), flic.begin() + 128);
  const ScratchFile own("header_only.bin", flicwriter::SelfViewing(ViewerBytes(1), headerOnly));
  const Located located = LocateIn(own.Path());
  ASSERT_TRUE(located.returned);
  EXPECT_EQ(located.file.FlicStart, 1);
  EXPECT_EQ(located.file.FlicEnd, 129);
  EXPECT_EQ(located.file.HeaderEnd, 129);
}

// Appends the value behind the given bytes, so the file grows by four: 400 bytes become 404, and
// the trailer itself begins at 400.
Bytes WithTrailer(Bytes bytes, std::uint32_t trailer) {
  flicwriter::ByteSink sink{std::move(bytes)};
  sink.U32(trailer);
  return sink.bytes;
}

const std::string kNoAnimation =
    ": no animation is attached (anivu FILE plays a FLIC; anipak FILE makes a program).";

struct NoAnimationCase {
  const char* name;
  // The whole own file, trailer included. Where WithTrailer is not used, the last four bytes of
  // the fill act as the trailer.
  Bytes contents;
  std::string reason;  // behind the file's name
};

class NoAnimation : public testing::TestWithParam<NoAnimationCase> {};

// Start 400 in a 404-byte file leaves 0 bytes before the trailer and start 273 leaves 127; both
// get the message about a short FLIC. Start 5000 lies beyond the file and 0xFFFFFFFF reads as -1,
// so these count as no animation at all. Comparing the whole list of lines also proves that
// nothing else was printed.
TEST_P(NoAnimation, EndsWithOneLineNamingTheFileAndTheReason) {
  const ScratchFile own(std::string(GetParam().name) + ".bin", GetParam().contents);
  const Located located = LocateIn(own.Path());
  EXPECT_FALSE(located.returned);
  EXPECT_EQ(located.exitCode, 1);
  EXPECT_EQ(located.lines, std::vector<std::string>{"Error: " + own.Path() + GetParam().reason});
}

// A trailer that points at fewer bytes than a header has is an animation cut short, and says so.
INSTANTIATE_TEST_SUITE_P(
    OwnFiles, NoAnimation,
    testing::Values(NoAnimationCase{"empty", {}, kNoAnimation},
                    NoAnimationCase{"shorter_than_header_and_trailer", Bytes(131, 1), kNoAnimation},
                    NoAnimationCase{"trailer_zero_as_the_bare_viewer", Bytes(4000, 0), kNoAnimation},
                    NoAnimationCase{"trailer_negative", WithTrailer(Bytes(400, 0), 0xFFFFFFFFu),
                                    kNoAnimation},
                    NoAnimationCase{"trailer_past_the_end", WithTrailer(Bytes(400, 0), 5000), kNoAnimation},
                    NoAnimationCase{"trailer_at_the_trailer", WithTrailer(Bytes(400, 0), 400),
                                    ": the FLIC is shorter than its header."},
                    NoAnimationCase{"header_one_byte_short", WithTrailer(Bytes(400, 0), 400 - 127),
                                    ": the FLIC is shorter than its header."}),
    [](const testing::TestParamInfo<NoAnimationCase>& info) { return std::string(info.param.name); });

// The own file's name is the host's path, however long: the line names it to its end.
class MissingOwnFile : public testing::TestWithParam<std::size_t> {};

// The nest's directory exists but the file in it does not, so opening fails. The comparison takes
// the full path, so a name cut short anywhere would fail the longer cases.
TEST_P(MissingOwnFile, EndsWithOneLineNamingItWholeAndTheReason) {
  const ScratchNest nest(GetParam());
  const std::string missing = nest.Path() + "/no_such_viewer";
  const Located located = LocateIn(missing);
  EXPECT_FALSE(located.returned);
  EXPECT_EQ(located.exitCode, 1);
  EXPECT_EQ(located.lines,
            std::vector<std::string>{"Error: " + missing + ": cannot be read: No such file or directory."});
}

INSTANTIATE_TEST_SUITE_P(PathLengths, MissingOwnFile, testing::Values(0, 400, 1000));

// The counterpart of MissingOwnFile for a file that does exist: a long path must also open, not
// just be printed in full.
TEST(LocateFlic, FindsTheAnimationBehindAPathLongerThanAString) {
  const ScratchNest nest(400);
  const Bytes flic = flicwriter::Serialize(SmallFlc());
  const std::string own = nest.Path() + "/viewer";
  flicwriter::WriteFile(own, flicwriter::SelfViewing(ViewerBytes(1000), flic));
  const Located located = LocateIn(own);
  // If LocateFlic ended the run, its error line becomes the failure message.
  ASSERT_TRUE(located.returned) << (located.lines.empty() ? "" : located.lines[0]);
  EXPECT_EQ(located.file.FlicStart, 1000);
  EXPECT_EQ(located.header.magic(), 0xAF12);
}

// Goes through the writer and back, so the functions under test see header bytes as a file holds
// them. Without a value for oframe1 the field stays as the writer fills it.
FlicHeader HeaderOf(std::uint16_t magic, std::uint32_t speed, std::optional<std::uint32_t> oframe1) {
  flicwriter::Flic flic = SmallFlc();
  flic.magic = magic;
  flic.speed = speed;
  flic.oframe1Override = oframe1;
  const Bytes bytes = flicwriter::Serialize(flic);
  FlicHeader header;
  std::copy(bytes.begin(), bytes.begin() + 128, header.bytes);
  return header;
}

struct FramePositionCase {
  std::uint16_t magic;
  std::optional<std::uint32_t> oframe1;
  bool fliStyle;
  // FLI style gives 1000 + 128; otherwise it is 1000 + oframe1.
  std::int32_t position;  // with the FLIC at 1000
};

class FirstFrame : public testing::TestWithParam<FramePositionCase> {};

TEST_P(FirstFrame, FollowsTheHeaderStyle) {
  const FramePositionCase& c = GetParam();
  const FlicHeader header = HeaderOf(c.magic, 0, c.oframe1);
  EXPECT_EQ(IsFliStyle(header), c.fliStyle);
  EXPECT_EQ(FirstFramePositionOf(header, 1000), c.position);
}

// Magic 0 is decided by oframe1: 0 makes it FLI style, 300 does not. An unknown magic such as
// 0x1234 with oframe1 200 uses the field. 0xFFFFFF00 counts as -256, so the position is 1000 - 256
// = 744, before the FLIC; the function does no range check of its own.
INSTANTIATE_TEST_SUITE_P(Styles, FirstFrame,
                         testing::Values(FramePositionCase{0xAF11, 0, true, 1128},
                                         FramePositionCase{0xAF11, 500, true, 1128},  // FLI ignores oframe1
                                         FramePositionCase{0, 0, true, 1128},
                                         FramePositionCase{0, 300, false, 1300},
                                         FramePositionCase{0xAF12, 128, false, 1128},
                                         FramePositionCase{0xAF12, 700, false, 1700},
                                         FramePositionCase{0x1234, 200, false, 1200},
                                         FramePositionCase{0xAF12, 0xFFFFFF00u, false, 744}));

struct DelayCase {
  std::uint16_t magic;
  std::uint32_t speed;
  std::int32_t delay;
};

class HeaderDelay : public testing::TestWithParam<DelayCase> {};

// An FLI speed counts 1/70 seconds and is rounded to the nearest millisecond: 5 gives 71.4, so 71,
// and 66 gives 942.9, so 943. An FLC speed is milliseconds already.
TEST_P(HeaderDelay, IsMilliseconds) {
  const DelayCase& c = GetParam();
  EXPECT_EQ(HeaderDelayOf(HeaderOf(c.magic, c.speed, std::nullopt)), c.delay);
}

// Both styles use just the low 16 bits of the speed: 65536 becomes 0 and 65600 becomes 64. The
// last case, magic 0 with the writer's own oframe1, expects 7 as milliseconds; as an FLI speed it
// would be 100.
INSTANTIATE_TEST_SUITE_P(Speeds, HeaderDelay,
                         testing::Values(DelayCase{0xAF11, 0, 0}, DelayCase{0xAF11, 1, 14},
                                         DelayCase{0xAF11, 5, 71}, DelayCase{0xAF11, 7, 100},
                                         DelayCase{0xAF11, 66, 943}, DelayCase{0xAF11, 65535, 936214},
                                         DelayCase{0xAF11, 0x10005, 71},  // only the low 16 bits
                                         DelayCase{0xAF12, 40, 40}, DelayCase{0xAF12, 65535, 65535},
                                         DelayCase{0xAF12, 65536, 0}, DelayCase{0xAF12, 65600, 64},
                                         DelayCase{0, 7, 7}));

}  // namespace
