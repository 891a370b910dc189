// Every encoder's output decoded by the reference decoder gives back the picture it was made from.
#include <gtest/gtest.h>

#include "tests/flicwriter/random_pictures.h"
#include "tests/flicwriter/reference_decoder.h"

namespace {

using flicwriter::Bytes;
using flicwriter::Picture;

// Width and height are in pixels, so a row holds width * bytesPerPixel bytes: 101x4x2 has rows of
// 202 bytes.
struct Shape {
  std::uint16_t width, height, bytesPerPixel;
};

// One encoder and the reference decoding of what it writes. A delta encoder describes the change
// from a previous picture; a run-length one writes the whole picture over anything.
struct Codec {
  const char* name;
  bool delta;
  // Takes both pictures so that delta and whole-picture encoders share one signature; the
  // whole-picture ones ignore `previous`. The lambdas below capture nothing, which is what lets
  // them convert to these plain function pointers.
  flicwriter::Chunk (*encode)(const Picture& previous, const Picture& next);
  std::uint16_t type;
  // `onto` must already hold the picture the chunk was encoded against, because a delta body says
  // nothing about unchanged pixels.
  void (*decode)(const Bytes& body, Picture& onto);
};

// The run unit is one byte whatever the pixel size, so a 2-byte picture is coded as a row of twice
// as many bytes.
constexpr Codec kByteRun{"ByteRun", false,
                         [](const Picture&, const Picture& n) { return flicwriter::ByteRun(n); },
                         flicwriter::kByteRun,
                         [](const Bytes& body, Picture& onto) { reference::DecodeRunLength(body, onto, 1); }};
// Here the run unit is a whole pixel, taken from the picture being decoded into.
constexpr Codec kDeepBrun{
    "DeepBrun", false, [](const Picture&, const Picture& n) { return flicwriter::DeepBrun(n); },
    flicwriter::kDeepBrun,
    [](const Bytes& body, Picture& onto) { reference::DecodeRunLength(body, onto, onto.bytesPerPixel); }};
constexpr Codec kDeltaFli{"DeltaFli", true,
                          [](const Picture& p, const Picture& n) { return flicwriter::DeltaFli(p, n); },
                          flicwriter::kDeltaFli, reference::DecodeDeltaFli};
// Decoded in 2-byte units at every depth, so 7x4x3, with 21 bytes to a row, leaves an odd byte at
// the end just as an odd-width 8-bit picture does.
constexpr Codec kDeltaFlc{
    "DeltaFlc", true, [](const Picture& p, const Picture& n) { return flicwriter::DeltaFlc(p, n); },
    flicwriter::kDeltaFlc,
    [](const Bytes& body, Picture& onto) { reference::DecodeLineCoded(body, onto, 2, false); }};
constexpr Codec kDeepLc{"DeepLc", true,
                        [](const Picture& p, const Picture& n) { return flicwriter::DeepLc(p, n); },
                        flicwriter::kDeepLc,
                        [](const Bytes& body, Picture& onto) {
                          reference::DecodeLineCoded(body, onto, onto.bytesPerPixel, true);
                        }};

struct RoundTripCase {
  const Codec* codec;
  Shape shape;
};

// GoogleTest needs a unique name for each case, made only of letters, digits and underscores, for
// example ByteRun_101x4x2. Two equal shapes listed under one codec would clash.
std::string Name(const testing::TestParamInfo<RoundTripCase>& info) {
  const Shape& s = info.param.shape;
  return std::string(info.param.codec->name) + "_" + std::to_string(s.width) + "x" +
         std::to_string(s.height) + "x" + std::to_string(s.bytesPerPixel);
}

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct, pointer included.
void PrintTo(const RoundTripCase& c, std::ostream* out) {
  *out << c.codec->name << " " << c.shape.width << "x" << c.shape.height << "x" << c.shape.bytesPerPixel;
}

// The seed depends on the shape alone, so a failure repeats with the same pictures on the next
// run: 1x3x1 gives 7919 + 93 + 1 = 8013.
std::mt19937 RngFor(const Shape& s) {
  return std::mt19937(s.width * 7919u + s.height * 31u + s.bytesPerPixel);
}

// The shapes each encoder is tried on: edge sizes, odd widths, rows longer than a packet count.
std::vector<RoundTripCase> RoundTripCases() {
  const std::pair<const Codec*, std::vector<Shape>> table[] = {
      {&kByteRun, {{1, 1, 1}, {3, 5, 1}, {17, 9, 1}, {321, 20, 1}, {640, 8, 1}, {101, 4, 2}}},
      {&kDeepBrun, {{1, 1, 2}, {33, 7, 2}, {640, 3, 2}, {1, 2, 3}, {321, 5, 3}}},
      {&kDeltaFli, {{1, 3, 1}, {17, 9, 1}, {320, 200, 1}, {999, 6, 1}}},
      {&kDeltaFlc, {{1, 3, 1}, {2, 3, 1}, {17, 9, 1}, {320, 200, 1}, {641, 5, 1}, {33, 7, 2}, {7, 4, 3}}},
      {&kDeepLc, {{1, 3, 2}, {33, 7, 2}, {640, 4, 2}, {1, 2, 3}, {321, 5, 3}}},
  };
  std::vector<RoundTripCase> cases;
  for (const auto& [codec, shapes] : table)
    for (const Shape& shape : shapes) cases.push_back({codec, shape});
  return cases;
}

class EncoderRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(EncoderRoundTrip, DecodesToThePicture) {
  const Codec& codec = *GetParam().codec;
  const Shape& shape = GetParam().shape;
  std::mt19937 rng = RngFor(shape);
  for (int i = 0; i < 5; ++i) {
    // For a whole-picture codec the decoder starts from this 0xCD fill, so pixels it fails to
    // write show up as a mismatch against the random picture.
    Picture previous = Picture::Filled(shape.width, shape.height, shape.bytesPerPixel, 0xCD);
    Picture next = testpictures::RandomPicture(rng, shape.width, shape.height, shape.bytesPerPixel);
    // A delta codec needs related pictures: the random one becomes the base and `next` a partly
    // changed copy of it.
    if (codec.delta) {
      previous = next;
      next = testpictures::Changed(rng, previous);
    }
    const flicwriter::Chunk chunk = codec.encode(previous, next);
    EXPECT_EQ(chunk.type, codec.type);
    Picture decoded = previous;
    codec.decode(chunk.body, decoded);
    ASSERT_EQ(decoded.pixels, next.pixels);
  }
}
INSTANTIATE_TEST_SUITE_P(Shapes, EncoderRoundTrip, testing::ValuesIn(RoundTripCases()), Name);

// A row that alternates three equal bytes and one other needs more than 255 packets if every run is
// taken; the encoder must still fit the one-byte packet count.
TEST(ByteRunEncoder, DenseShortRunsStillFitThePacketCount) {
  Picture p = Picture::Filled(2000, 2, 1, 0);
  // Each row has 500 groups of a run of three and a single byte, 1000 packets if each were coded
  // apart, while the count byte holds at most 255.
  for (std::size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = i % 4 == 3 ? 9 : 1;
  Picture decoded = Picture::Filled(2000, 2, 1, 0);
  reference::DecodeRunLength(flicwriter::ByteRun(p).body, decoded, 1);
  EXPECT_EQ(decoded.pixels, p.pixels);
}

TEST(ByteRunEncoder, UniformRowIsThreeRunsOfAtMost127) {
  const Picture p = Picture::Filled(320, 2, 1, 5);
  // Packet count, then count and value pairs: 127 + 127 + 66 = 320. Both rows give the same bytes
  // because each row is coded on its own.
  const Bytes row = {3, 127, 5, 127, 5, 66, 5};
  Bytes expected = row;
  expected.insert(expected.end(), row.begin(), row.end());
  EXPECT_EQ(flicwriter::ByteRun(p).body, expected);
}

TEST(DeltaFliEncoder, DenseAlternatingChangesStillFitThePacketCount) {
  const Picture previous = Picture::Filled(1200, 1, 1, 0);
  Picture next = previous;
  // Every second byte changes, giving 600 separate changes. The `| 1` keeps the low byte odd and
  // so never 0; without it, offsets 0, 256 and so on would equal the previous picture.
  for (std::size_t i = 0; i < next.pixels.size(); i += 2) next.pixels[i] = static_cast<std::uint8_t>(i | 1);
  Picture decoded = previous;
  reference::DecodeDeltaFli(flicwriter::DeltaFli(previous, next).body, decoded);
  EXPECT_EQ(decoded.pixels, next.pixels);
}

TEST(DeltaFliEncoder, DescribesOnlyTheChangedRowRange) {
  const Picture previous = Picture::Filled(8, 20, 1, 0);
  Picture next = previous;
  next.Row(10)[0] = 1;
  next.Row(12)[7] = 2;
  // Bytes 0 to 3 are the first row and the row count (rows 10 to 12 make 3). Row 10 then takes
  // bytes 4 to 7: packet count, skip, size and data. Byte 8 is therefore row 11's packet count,
  // present although the row is unchanged.
  const Bytes body = flicwriter::DeltaFli(previous, next).body;
  EXPECT_EQ(body[0] | body[1] << 8, 10);
  EXPECT_EQ(body[2] | body[3] << 8, 3);
  EXPECT_EQ(body[8], 0);  // row 10 is one 1-byte packet, row 11 has none
}

TEST(DeltaFliEncoder, IdenticalPicturesGiveNoRows) {
  const Picture p = Picture::Filled(8, 4, 1, 3);
  EXPECT_EQ(flicwriter::DeltaFli(p, p).body, (Bytes{0, 0, 0, 0}));
}

TEST(DeltaFlcEncoder, LongRowSkipsAreSplitIntoWordsOfAtMost1000) {
  const Picture previous = Picture::Filled(4, 2500, 1, 0);
  Picture next = previous;
  next.Row(2400)[1] = 7;
  const Bytes body = flicwriter::DeltaFlc(previous, next).body;
  // Reads the i-th little-endian word as signed, since row skips are stored as negative numbers.
  const auto word = [&](std::size_t i) {
    return static_cast<std::int16_t>(body[2 * i] | body[2 * i + 1] << 8);
  };
  // Skipped rows are not counted: only row 2400 is, and its skip is split as 1000 + 1000 + 400.
  EXPECT_EQ(word(0), 1);  // lineCount
  EXPECT_EQ(word(1), -1000);
  EXPECT_EQ(word(2), -1000);
  EXPECT_EQ(word(3), -400);
  EXPECT_EQ(word(4), 1);  // one packet
  Picture decoded = previous;
  reference::DecodeLineCoded(body, decoded, 2, false);
  EXPECT_EQ(decoded.pixels, next.pixels);
}

TEST(DeltaFlcEncoder, OddWidthRowCarriesItsLastByteWord) {
  const Picture previous = Picture::Filled(3, 1, 1, 0);
  Picture next = previous;
  next.Row(0)[2] = 0x42;
  // Line count 1, then the word 0x8042, whose low byte is the row's last byte, then a packet count
  // of 0, as the first two bytes of the row did not change.
  EXPECT_EQ(flicwriter::DeltaFlc(previous, next).body, (Bytes{1, 0, 0x42, 0x80, 0, 0}));
}

TEST(PaletteChunks, PacketsSkipAndSetEntries) {
  // A skip counts from the end of the previous packet: the first sets entries 10 and 11, so the
  // second starts at 12 + 5 = 17 and entry 12 stays untouched.
  const flicwriter::Chunk chunk = flicwriter::Color256({{10, {1, 2, 3, 4, 5, 6}}, {5, {7, 8, 9}}});
  EXPECT_EQ(chunk.type, flicwriter::kColor256);
  std::array<std::uint8_t, 768> palette{};
  reference::DecodePalette(chunk.body, palette);
  EXPECT_EQ(palette[30], 1);
  EXPECT_EQ(palette[35], 6);
  EXPECT_EQ(palette[17 * 3], 7);
  EXPECT_EQ(palette[17 * 3 + 2], 9);
  EXPECT_EQ(palette[12 * 3], 0);
}

TEST(PaletteChunks, FullPaletteIsOnePacketOfCountZero) {
  std::vector<std::uint8_t> rgb(768);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 5);
  const flicwriter::Chunk chunk = flicwriter::FullPalette256(rgb);
  // 2 bytes of packet count, 1 of skip, 1 of entry count and 768 of colours. The entry count 256
  // does not fit a byte and is stored as 0.
  ASSERT_EQ(chunk.body.size(), 772u);
  EXPECT_EQ(chunk.body[3], 0);
  std::array<std::uint8_t, 768> palette{};
  reference::DecodePalette(chunk.body, palette);
  EXPECT_TRUE(std::equal(palette.begin(), palette.end(), rgb.begin()));
  EXPECT_EQ(flicwriter::Color64({{0, {63, 0, 0}}}).type, flicwriter::kColor64);
}

TEST(SimpleChunks, FliCopyPstampAndBlackBodies) {
  Picture p = Picture::Filled(3, 2, 2, 4);
  // One byte unlike the rest makes a change in byte order visible, which a uniform picture would
  // hide.
  p.pixels[5] = 9;
  EXPECT_EQ(flicwriter::FliCopy(p).body, p.pixels);
  EXPECT_EQ(flicwriter::Pstamp(12).body.size(), 12u);
  EXPECT_TRUE(flicwriter::Black().body.empty());
  EXPECT_EQ(flicwriter::Black().type, flicwriter::kBlack);
}

}  // namespace
