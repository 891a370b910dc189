// Whole frames of BYTE_RUN, DEEP_BRUN and FLI_COPY on every kind of VESA screen: the picture
// lands in the frame's place, rows in one bank and rows across a bank boundary alike, and
// nothing outside the frame changes.
#include <gtest/gtest.h>

#include "tests/decode_svga/svga_support.h"

namespace svga_test {
namespace {

enum class Body { ByteRun, DeepBrun, FliCopy };

struct FrameCase {
  const char* name;
  Body body;
  Screen screen;
  std::uint16_t width;
  std::uint16_t height;
  std::uint16_t depth;  // the animation's
};

std::uint16_t BytesPerPixel(std::uint16_t bitsPerPixel) {
  return static_cast<std::uint16_t>((bitsPerPixel + 7) / 8);
}

// The chunk for the case and the frame it must leave on the screen.
Chunk ChunkFor(const FrameCase& c, Picture& onScreen) {
  const std::uint16_t pixel = BytesPerPixel(c.screen.bitsPerPixel);
  switch (c.body) {
    case Body::ByteRun:
      // Single bytes, whatever the pixel size.
      onScreen = Pattern(c.width, c.height, pixel);
      return flicwriter::ByteRun(onScreen);
    case Body::DeepBrun: {
      const Picture values = Pattern(c.width, c.height, pixel == 4 ? 3 : pixel);
      onScreen = pixel == 4 ? Widened(values) : values;
      if (pixel > 1) return flicwriter::DeepBrun(values);
      // With 1-byte values the body is laid out as BYTE_RUN's.
      Chunk chunk = flicwriter::ByteRun(values);
      chunk.type = flicwriter::kDeepBrun;
      return chunk;
    }
    case Body::FliCopy: {
      const bool widened = c.depth == 24 && pixel == 4;
      const Picture values = Pattern(c.width, c.height, widened ? 3 : pixel);
      onScreen = widened ? Widened(values) : values;
      return flicwriter::FliCopy(values);
    }
  }
  return {};
}

class WholeFrame : public testing::TestWithParam<FrameCase> {};

TEST_P(WholeFrame, LandsInTheFramesPlaceAndNowhereElse) {
  const FrameCase& c = GetParam();
  Picture expected;
  const Chunk chunk = ChunkFor(c, expected);
  DecoderRig player;
  player.SetUp(c.screen, OneFrame(c.width, c.height, c.depth, {chunk, Marker(7, 8, 9)}), 0xEE);
  ASSERT_EQ(player.Play(), 0);
  EXPECT_EQ(player.Frame().pixels, expected.pixels);
  EXPECT_EQ(player.ChangedOutsideFrame(), 0u);
  EXPECT_TRUE(DacEntry0Is(player, 7, 8, 9));
}

INSTANTIATE_TEST_SUITE_P(
    SvgaFullFrames, WholeFrame,
    testing::Values(
        FrameCase{"ByteRun640x480x8", Body::ByteRun, {8, 640, 480}, 640, 210, 8},
        FrameCase{"ByteRun1024x768x8", Body::ByteRun, {8, 1024, 768}, 1024, 130, 8},
        FrameCase{"ByteRunCentredOn800x600x8", Body::ByteRun, {8, 800, 600, 240, 200}, 320, 200, 8},
        FrameCase{"ByteRun640x480x16", Body::ByteRun, {16, 640, 480}, 640, 60, 16},
        FrameCase{"ByteRun640x480x24", Body::ByteRun, {24, 640, 480}, 640, 40, 24},
        FrameCase{"DeepBrun640x480x8", Body::DeepBrun, {8, 640, 480}, 640, 110, 8},
        FrameCase{"DeepBrun640x480x15", Body::DeepBrun, {15, 640, 480}, 640, 60, 15},
        FrameCase{"DeepBrunCentredOn800x600x16", Body::DeepBrun, {16, 800, 600, 320, 100}, 640, 400, 16},
        FrameCase{"DeepBrun640x480x24", Body::DeepBrun, {24, 640, 480}, 640, 80, 24},
        FrameCase{"DeepBrun320x200x24", Body::DeepBrun, {24, 320, 200}, 320, 200, 24},
        FrameCase{"DeepBrun640x480x32", Body::DeepBrun, {32, 640, 480}, 640, 60, 24},
        FrameCase{"FliCopy640x480x8", Body::FliCopy, {8, 640, 480}, 640, 210, 8},
        FrameCase{"FliCopyCentredOn1024x768x8", Body::FliCopy, {8, 1024, 768, 192, 184}, 640, 400, 8},
        FrameCase{"FliCopy800x600x16", Body::FliCopy, {16, 800, 600}, 800, 90, 16},
        FrameCase{"FliCopy640x480x24", Body::FliCopy, {24, 640, 480}, 640, 80, 24},
        FrameCase{"FliCopyOf24BitsOn640x480x32", Body::FliCopy, {32, 640, 480}, 640, 60, 24},
        FrameCase{"FliCopyOf16BitsOn640x480x32", Body::FliCopy, {32, 640, 480}, 640, 30, 16},
        FrameCase{"HeightZeroDrawsNothing", Body::FliCopy, {8, 640, 480}, 640, 0, 8}),
    [](const testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

}  // namespace
}  // namespace svga_test
