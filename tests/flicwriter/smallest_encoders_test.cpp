// The searching encoders: their bodies decode to the picture, are never larger than the greedy
// encoders' on the same pictures, and DELTA_FLC never needs the 0x8000 word.
#include <gtest/gtest.h>

#include "tests/flicwriter/random_pictures.h"
#include "tests/flicwriter/reference_decoder.h"

namespace {

using flicwriter::Bytes;
using flicwriter::Picture;

struct Case {
  const char* name;
  std::uint16_t width, height, bytesPerPixel;
};

std::string CaseName(const testing::TestParamInfo<Case>& info) { return info.param.name; }

// The generator is seeded from the shape alone, and each test gets a fresh fixture, so a failing
// case sees the same pictures on every run. For the 1x1 one-byte case the seed is 131 + 7 + 1 =
// 139. Calls to Random continue one sequence, so the six rounds of a test depend on the order of
// the draws.
class SmallestEncoders : public testing::TestWithParam<Case> {
 protected:
  std::mt19937 rng{GetParam().width * 131u + GetParam().height * 7u + GetParam().bytesPerPixel};
  Picture Random() {
    return testpictures::RandomPicture(rng, GetParam().width, GetParam().height, GetParam().bytesPerPixel);
  }
};

TEST_P(SmallestEncoders, RunLengthDecodesToThePictureInNoMoreBytes) {
  std::size_t smallest = 0, greedy = 0;
  for (int i = 0; i < 6; ++i) {
    const Picture p = Random();
    const bool bytes = p.bytesPerPixel == 1;
    const flicwriter::Chunk chunk = bytes ? flicwriter::SmallestByteRun(p) : flicwriter::SmallestDeepBrun(p);
    // The filler makes pixels that the body never writes show up as differences, which a copy of p
    // would hide.
    Picture decoded = Picture::Filled(p.width, p.height, p.bytesPerPixel, 0xCD);
    reference::DecodeRunLength(chunk.body, decoded, p.bytesPerPixel);
    ASSERT_EQ(decoded.pixels, p.pixels);
    smallest += chunk.body.size();
    greedy += (bytes ? flicwriter::ByteRun(p) : flicwriter::DeepBrun(p)).body.size();
  }
  // The totals over all six pictures are compared, not each picture by itself.
  EXPECT_LE(smallest, greedy);
}

TEST_P(SmallestEncoders, DeltaDecodesOverThePreviousPictureInNoMoreBytes) {
  std::size_t smallest = 0, greedy = 0, coded = 0;
  for (int i = 0; i < 6; ++i) {
    const Picture previous = Random();
    const Picture next = testpictures::Changed(rng, previous);
    // A delta body only holds changes, so decoding has to start from the previous picture.
    Picture decoded = previous;
    // One-byte pictures go through both DELTA_FLC and DELTA_FLI and add both sizes to the totals.
    // When DELTA_FLC has no result, the round is left before either total grows, so both sums
    // cover the same pictures.
    if (next.bytesPerPixel == 1) {
      const std::optional<flicwriter::Chunk> flc = flicwriter::SmallestDeltaFlc(previous, next);
      if (!flc) continue;  // an odd-width row that changed everywhere; see the table below
      reference::DecodeLineCoded(flc->body, decoded, 2, false);
      smallest += flc->body.size();
      greedy += flicwriter::DeltaFlc(previous, next).body.size();
      // DELTA_FLI needs its own copy of the previous picture: decoded has already received the
      // DELTA_FLC changes, and a change missing from the DELTA_FLI body would go unnoticed there.
      Picture fromFli = previous;
      const flicwriter::Chunk fli = flicwriter::SmallestDeltaFli(previous, next);
      reference::DecodeDeltaFli(fli.body, fromFli);
      ASSERT_EQ(fromFli.pixels, next.pixels);
      smallest += fli.body.size();
      greedy += flicwriter::DeltaFli(previous, next).body.size();
    } else {
      const flicwriter::Chunk lc = flicwriter::SmallestDeepLc(previous, next);
      reference::DecodeLineCoded(lc.body, decoded, next.bytesPerPixel, true);
      smallest += lc.body.size();
      greedy += flicwriter::DeepLc(previous, next).body.size();
    }
    ASSERT_EQ(decoded.pixels, next.pixels);
    ++coded;
  }
  // If every round were skipped, both totals would be 0 and the size comparison below would pass
  // without testing anything.
  EXPECT_GT(coded, 0);
  EXPECT_LE(smallest, greedy);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SmallestEncoders,
                         testing::Values(Case{"Pixel", 1, 1, 1}, Case{"Narrow", 3, 5, 1},
                                         Case{"Odd", 17, 9, 1}, Case{"Even", 320, 40, 1},
                                         Case{"Wide", 1024, 6, 1}, Case{"Hicolor", 33, 7, 2},
                                         Case{"HicolorWide", 800, 4, 2}, Case{"Truecolor", 321, 5, 3},
                                         Case{"TruecolorPixel", 1, 2, 3}),
                         CaseName);

struct OddRow {
  const char* name;
  Bytes previous, next;
  std::optional<Bytes> body;  // nothing: the changes cannot be covered by whole words
};

class SmallestDeltaFlcOddWidth : public testing::TestWithParam<OddRow> {};

// The row's length becomes the width of a one-line, one-byte picture, so it has to fit in 16 bits.
Picture RowPicture(const Bytes& row) {
  Picture p = Picture::Filled(static_cast<std::uint16_t>(row.size()), 1, 1, 0);
  p.pixels = row;
  return p;
}

// Words may start at odd columns. In BothEndsWithRoomBetween the first word writes 7, 2 at columns
// 0 and 1, then a skip of 1 leads to column 3, where 4, 9 covers the last byte. EveryByte has no
// such room: after a word at column 0 only one changed byte is left, and a single pixel is shorter
// than a word.
TEST_P(SmallestDeltaFlcOddWidth, CoversTheLastByteWithAWordOneByteEarlier) {
  const std::optional<flicwriter::Chunk> chunk =
      flicwriter::SmallestDeltaFlc(RowPicture(GetParam().previous), RowPicture(GetParam().next));
  ASSERT_EQ(chunk.has_value(), GetParam().body.has_value());
  if (chunk) {
    EXPECT_EQ(chunk->body, *GetParam().body);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, SmallestDeltaFlcOddWidth,
                         testing::Values(
                             // line count 1, packet count 1, skip 1, one word: bytes 1 and 2 of the row
                             OddRow{"LastByte", {1, 2, 3}, {1, 2, 9}, Bytes{1, 0, 1, 0, 1, 1, 2, 9}},
                             OddRow{"FirstByte", {1, 2, 3}, {7, 2, 3}, Bytes{1, 0, 1, 0, 0, 1, 7, 2}},
                             OddRow{"BothEndsWithRoomBetween",
                                    {1, 2, 3, 4, 5},
                                    {7, 2, 3, 4, 9},
                                    Bytes{1, 0, 2, 0, 0, 1, 7, 2, 1, 1, 4, 9}},
                             OddRow{"EveryByte", {1, 2, 3}, {4, 5, 6}, std::nullopt},
                             OddRow{"SinglePixel", {1}, {2}, std::nullopt}),
                         [](const testing::TestParamInfo<OddRow>& info) {
                           return std::string(info.param.name);
                         });

TEST(SmallestByteRun, UniformRowIsTheFewestRuns) {
  const Picture p = Picture::Filled(300, 1, 1, 5);
  // The leading 3 is the packet count, followed by pairs of run length and value: 127 + 127 + 46 =
  // 300 pixels.
  EXPECT_EQ(flicwriter::SmallestByteRun(p).body, (Bytes{3, 127, 5, 127, 5, 46, 5}));
}

TEST(SmallestDeltaFlc, LongColumnSkipsUseEmptyPackets) {
  Picture previous = Picture::Filled(600, 1, 1, 0);
  Picture next = previous;
  // Columns 590 and 591 are neighbours and form one word, so the third packet is skip 80, count 1
  // and the bytes 1, 2.
  next.pixels[590] = 1;
  next.pixels[591] = 2;
  // 590 = 255 + 255 + 80: two packets that only skip, then the word
  EXPECT_EQ(flicwriter::SmallestDeltaFlc(previous, next)->body,
            (Bytes{1, 0, 3, 0, 255, 0, 255, 0, 80, 1, 1, 2}));
}

}  // namespace
