// Whole frames through the writer's encoders and back: a delta from one random picture to the
// next, decoded over the first, gives the second, at several sizes, depths and placements.
#include <gtest/gtest.h>

#include <random>

#include "tests/decode_delta/delta_test_support.h"
#include "tests/flicwriter/random_pictures.h"
#include "viewer/decode/chunk_decoders.h"

namespace {

// Picks the writer's encoder and the viewer's decoder together, so a case cannot pair one format's
// data with the other's decoder.
enum class Encoding { DeltaFlc, DeepLc };

struct RoundTripCase {
  const char* name;
  Encoding encoding;
  // The horizontal offset counts bytes, not pixels: 338 at 2 bytes per pixel is 169 pixels, which
  // with a 301-pixel frame leaves 170 of 640 on the right.
  FrameGeometry geometry;
  std::uint16_t pictureBytesPerPixel;  // 3 on a 4-byte screen: the screen adds a 0 to each pixel
  // Deep24On32 sets this too, so the step from 3 to 4 bytes runs on both cards.
  bool wideLineCard;
};

// The picture as the screen holds it.
Picture OnScreen(const Picture& picture, std::uint16_t screenBytesPerPixel) {
  if (screenBytesPerPixel == picture.bytesPerPixel) return picture;
  // The screen's pixel must be the larger one, or the copy would run past the end of the buffer.
  // Going from 3 to 4 bytes, pixel 2 moves from bytes 6-8 to bytes 8-10, and byte 11 keeps the 0
  // filled in here.
  Picture screen = Picture::Filled(picture.width, picture.height, screenBytesPerPixel, 0);
  for (std::size_t p = 0; p < std::size_t{picture.width} * picture.height; ++p) {
    for (std::size_t b = 0; b < picture.bytesPerPixel; ++b) {
      screen.pixels[p * screenBytesPerPixel + b] = picture.pixels[p * picture.bytesPerPixel + b];
    }
  }
  return screen;
}

class DeltaRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(DeltaRoundTrip, DecodedDeltaGivesTheNextPicture) {
  const RoundTripCase& c = GetParam();
  DecoderRig screen(c.wideLineCard ? WideLineCard() : machine::CardConfig::HostDefault());
  screen.SetUp(c.geometry, 0x5C);
  // Width and mode alone fix the seed, so a failing case starts from the same generator state on
  // every run.
  std::mt19937 rng(static_cast<unsigned>(c.geometry.frameWidth * 31 + screen.ctx.display.ChosenMode));
  Picture previous =
      testpictures::RandomPicture(rng, c.geometry.frameWidth, c.geometry.frameHeight, c.pictureBytesPerPixel);
  // A delta describes only a change, so the picture it was made from must be on the screen first.
  screen.Paint(OnScreen(previous, screen.BytesPerPixel()));
  // A few frames in a row: each delta is drawn over what the previous one left.
  for (int frame = 0; frame < 3; ++frame) {
    const Picture next = testpictures::Changed(rng, previous);
    // The encoder sees the pictures at their own depth, not as OnScreen widens them; the fourth
    // byte must come from the decoder.
    const flicwriter::Chunk chunk = c.encoding == Encoding::DeltaFlc ? flicwriter::DeltaFlc(previous, next)
                                                                     : flicwriter::DeepLc(previous, next);
    const Decoder decoder = c.encoding == Encoding::DeltaFlc ? DecodeDeltaFlc : DecodeDeepLc;
    // The two extra bytes are not counted in the body's size, so the check below fails if the
    // decoder consumes them as well. A failed check ends the test, because later frames would be
    // drawn over a wrong picture.
    ASSERT_TRUE(screen.Decode(decoder, chunk.body, Bytes{0x12, 0x34}));
    ASSERT_EQ(screen.ConsumedBytes(), static_cast<std::int32_t>(chunk.body.size())) << "frame " << frame;
    ASSERT_EQ(DifferingBytes(screen.Frame(), OnScreen(next, screen.BytesPerPixel())), 0u)
        << "frame " << frame;
    ASSERT_EQ(screen.ChangedOutsideFrame(), 0u) << "frame " << frame;
    previous = next;
  }
}

// With 65,535-byte lines, row r starts r bytes before a bank boundary. Row 47, the last, has 47
// bytes in one bank and the rest in the next, so rows must be longer than 47 bytes; these have 63
// or 64. The split thus falls at every offset from 1 to 47, inside pixels too.
INSTANTIATE_TEST_SUITE_P(
    Geometries, DeltaRoundTrip,
    testing::Values(
        RoundTripCase{"Flc640x480x8", Encoding::DeltaFlc, {kMode640x480x8, 640, 480, 0, 0}, 1, false},
        RoundTripCase{"Flc1024x768x8", Encoding::DeltaFlc, {kMode1024x768x8, 1024, 768, 0, 0}, 1, false},
        RoundTripCase{
            "FlcOddWidthCentred8", Encoding::DeltaFlc, {kMode640x480x8, 317, 199, 161, 140}, 1, false},
        RoundTripCase{"Flc800x600x16", Encoding::DeltaFlc, {kMode800x600x16, 800, 600, 0, 0}, 2, false},
        RoundTripCase{
            "FlcOddWidthCentred16", Encoding::DeltaFlc, {kMode640x480x16, 301, 200, 338, 140}, 2, false},
        RoundTripCase{"Flc640x480x24", Encoding::DeltaFlc, {kMode640x480x24, 640, 480, 0, 0}, 3, false},
        RoundTripCase{"Flc640x480x32", Encoding::DeltaFlc, {kMode640x480x32, 640, 480, 0, 0}, 4, false},
        RoundTripCase{"Deep800x600x16", Encoding::DeepLc, {kMode800x600x16, 800, 600, 0, 0}, 2, false},
        RoundTripCase{"DeepCentred15", Encoding::DeepLc, {kMode640x480x15, 321, 201, 318, 139}, 2, false},
        RoundTripCase{"Deep640x480x24", Encoding::DeepLc, {kMode640x480x24, 640, 480, 0, 0}, 3, false},
        RoundTripCase{"Deep24On32", Encoding::DeepLc, {kMode640x480x32, 640, 480, 0, 0}, 3, true},
        RoundTripCase{"Deep24On32Centred", Encoding::DeepLc, {kMode640x480x32, 319, 199, 644, 140}, 3, false},
        // Scan lines of 65,535 bytes: every row after the first crosses a bank boundary.
        RoundTripCase{"FlcEveryRowCrosses8", Encoding::DeltaFlc, {kModeWideLines8, 63, 48, 0, 0}, 1, true},
        RoundTripCase{"FlcEveryRowCrosses16", Encoding::DeltaFlc, {kModeWideLines16, 32, 48, 0, 0}, 2, true},
        RoundTripCase{"DeepEveryRowCrosses16", Encoding::DeepLc, {kModeWideLines16, 32, 48, 0, 0}, 2, true},
        RoundTripCase{"DeepEveryRowCrosses24", Encoding::DeepLc, {kModeWideLines24, 21, 48, 0, 0}, 3, true},
        RoundTripCase{"DeepEveryRowCrosses32", Encoding::DeepLc, {kModeWideLines32, 16, 48, 0, 0}, 3, true}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

}  // namespace
