// The two 128x128 real samples whose only frame record is cut by a byte: ffmpeg decodes nothing of
// them, so they are checked without it. They hold the same picture and palette in opposite chunk
// orders, which lets one stand for the other away from the cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "tests/oracle/oracle_check.h"

namespace oracle {
namespace {

constexpr std::uint16_t kSide = 128;

// Two passes, each of which meets the end of the data where the ring frame should be.
ViewerFrames PlayCutSample(const char* name) {
  return PlayToTheEnd(flicwriter::ReadFile(std::string(ANIPAK_SAMPLES_DIR "/real/") + name), 2);
}

TEST(CutSamples, PlayAndEndCleanly) {
  for (const char* name : {"hopper.fli", "hopper_palette_chunk_second.fli"}) {
    SCOPED_TRACE(name);
    const ViewerFrames shown = PlayCutSample(name);
    EXPECT_TRUE(shown.result.error.empty()) << shown.result.error;
    EXPECT_EQ(shown.result.exitCode, 0);
    EXPECT_TRUE(shown.result.consoleLines.empty());
    ASSERT_GE(shown.pixels.size(), 1u);
    // A 128x128 animation is centred on 640x480.
    EXPECT_EQ(shown.geometry.screenWidth, 640);
    EXPECT_EQ(shown.geometry.offsetX, 256);
    EXPECT_EQ(shown.geometry.offsetY, 176);
    const flicwriter::Bytes& picture = shown.pixels.front();
    ASSERT_EQ(picture.size(), static_cast<std::size_t>(kSide) * kSide);
    EXPECT_GT(std::count_if(picture.begin(), picture.end(), [&](std::uint8_t v) { return v != picture[0]; }),
              kSide * kSide / 2)
        << "the picture was decoded";
  }
}

TEST(CutSamples, ChunkOrderDoesNotChangeWhatIsShownAwayFromTheCut) {
  const ViewerFrames paletteFirst = PlayCutSample("hopper.fli");
  const ViewerFrames paletteSecond = PlayCutSample("hopper_palette_chunk_second.fli");
  ASSERT_FALSE(paletteFirst.pixels.empty());
  ASSERT_FALSE(paletteSecond.pixels.empty());
  // The missing byte is the last of the picture in one file and of the palette in the other.
  const std::size_t uncut = static_cast<std::size_t>(kSide) * (kSide - 1);
  EXPECT_EQ(std::memcmp(paletteFirst.pixels[0].data(), paletteSecond.pixels[0].data(), uncut), 0);
  EXPECT_EQ(std::memcmp(paletteFirst.dacs[0].data(), paletteSecond.dacs[0].data(), 255 * 3), 0);
  EXPECT_TRUE(std::any_of(paletteFirst.dacs[0].begin(), paletteFirst.dacs[0].end(),
                          [](std::uint8_t v) { return v != 0; }));
}

}  // namespace
}  // namespace oracle
