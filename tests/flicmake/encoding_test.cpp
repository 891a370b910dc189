// The file's layout: speed and empty frames from the GIF's delays, the header fields readers use, the
// chunk kinds chosen, and the quantizer's palette for animations of more than 256 colours.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "common/little_endian.h"
#include "tests/flicmake/flicmake_run.h"
#include "tests/flicmake/test_images.h"
#include "tests/oracle/oracle_case.h"
#include "tools/flicwriter/flic_writer.h"

namespace flicmaketest {
namespace {

constexpr std::uint16_t kColor256 = 4, kDeltaFlc = 7, kColor64 = 11, kDeltaFli = 12, kByteRun = 15,
                        kFliCopy = 16, kDeepBrun = 25, kDeepLc = 27;

using Types = std::vector<std::uint16_t>;

// Adds the output name as the last argument and returns the file's bytes, so a second call in the
// same directory can replace out.flc without changing the first result. A failed EXPECT here does
// not end the calling test.
Bytes Make(const ScratchDir& dir, std::vector<std::string> args, std::string* out = nullptr) {
  args.push_back("out.flc");
  const ProcessResult run = RunFlicmake(args, dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  if (out != nullptr) *out = run.OutText();
  return flicwriter::ReadFile(dir / "out.flc");
}

// Image i is filled with colour index i % 3 + 1, which gives 1, 2, 3, 1 and so on. Neighbouring
// images therefore differ, and an empty record between them can come from a delay alone.
Gif FourByFour(const std::vector<int>& delaysCs) {
  Gif gif{4, 4, Bytes{0, 0, 0, 200, 0, 0, 0, 200, 0, 0, 0, 200}, {}};
  for (std::size_t i = 0; i < delaysCs.size(); ++i)
    gif.images.push_back(
        GifImage{0, 0, 4, 4, Bytes(16, static_cast<std::uint8_t>(i % 3 + 1)), {}, 0, -1, delaysCs[i]});
  return gif;
}

TEST(FlicmakeTiming, DelaysBecomeTheirCommonDivisorAndEmptyFrames) {
  const ScratchDir dir;
  WriteGif(dir / "t.gif", FourByFour({20, 40, 0, 60}));  // 200, 400, 100 (a delay of 0), 600 ms
  const Bytes flic = Make(dir, {"t.gif"});
  EXPECT_EQ(LoadU32(flic.data() + 16), 100u);
  const std::vector<Record> records = Records(flic);
  // An image lasts delay / speed frames, one that draws it and empty ones for the rest: 2, 4, 1
  // and 6 frames at 100 ms. The count at offset 6 leaves out the ring, hence 13 here and 14
  // records below.
  ASSERT_EQ(LoadU16(flic.data() + 6), 2 + 4 + 1 + 6);
  ASSERT_EQ(records.size(), 14u);
  const std::vector<bool> empty = {false, true, false, true, true, true, false,
                                   false, true, true,  true, true, true};
  for (std::size_t i = 0; i < empty.size(); ++i) {
    EXPECT_EQ(records[i].chunkTypes.empty(), empty[i]) << "record " << i;
    if (empty[i]) {
      EXPECT_EQ(records[i].size, 16u);
    }
  }
}

TEST(FlicmakeTiming, TooManyRepeatsTakeTheSmallestCoarserSpeed) {
  const ScratchDir dir;
  // 20 ms and 655.35 s: 2 + 65,535 frames of 10 ms; at 11 ms, 2 + 59,577 frames.
  WriteGif(dir / "t.gif", FourByFour({2, 65535}));
  std::string out;
  const Bytes flic = Make(dir, {"t.gif"}, &out);
  EXPECT_EQ(out, "flicmake: the delays need more than 65,535 frames at 10 ms; using a speed of 11 ms\n");
  EXPECT_EQ(LoadU32(flic.data() + 16), 11u);
  // Frame counts are rounded to the nearest: 20 / 11 is 1.8, so 2, and 655,350 / 11 is 59,577.3,
  // so 59,577. The total of 59,579 fits the 16-bit field, which the 65,537 frames at 10 ms do not.
  EXPECT_EQ(LoadU16(flic.data() + 6), 2 + 59577);
}

TEST(FlicmakeTiming, SpeedOptionOverridesTheDelays) {
  const ScratchDir dir;
  WriteGif(dir / "t.gif", FourByFour({20, 40}));
  const Bytes flc = Make(dir, {"--speed", "55", "t.gif"});
  EXPECT_EQ(LoadU32(flc.data() + 16), 60u);  // rounded to 10 ms
  // With the option, an image takes one frame whatever its delay. The delays of 200 and 400 ms
  // would have given three frames at 200 ms.
  EXPECT_EQ(LoadU16(flc.data() + 6), 2);
}

TEST(FlicmakeHeader, SizeOffsetsFramesAndAspect) {
  const ScratchDir dir;
  WriteGif(dir / "t.gif", FourByFour({10, 10, 10}));
  const Bytes flic = Make(dir, {"t.gif"});
  const std::vector<Record> records = Records(flic);
  EXPECT_EQ(LoadU32(flic.data()), flic.size());
  EXPECT_EQ(LoadU16(flic.data() + 4), 0xAF12);
  EXPECT_EQ(LoadU16(flic.data() + 6), 3);
  EXPECT_EQ(LoadU16(flic.data() + 12), 8);
  EXPECT_EQ(LoadU16(flic.data() + 38), 1);
  EXPECT_EQ(LoadU16(flic.data() + 40), 1);
  // Offset 80 holds the position of the first frame, right after the 128-byte header, and offset
  // 84 that of the second, one record further. A looping viewer goes on from the second, because
  // the ring frame has already brought back the first picture.
  EXPECT_EQ(LoadU32(flic.data() + 80), 128u);
  EXPECT_EQ(LoadU32(flic.data() + 84), 128u + records[0].size);
  EXPECT_EQ(records[0].chunkTypes, (Types{kColor256, kByteRun}));
}

// A still picture with a moving block, then noise: delta, full picture or raw as each is smallest.
std::vector<std::string> Scenes(const ScratchDir& dir, int width, int height) {
  std::vector<std::string> names;
  Bytes rgb(static_cast<std::size_t>(width) * height * 3, 40);
  const auto write = [&](const Bytes& frame) {
    names.push_back("s" + std::to_string(names.size()) + ".png");
    WritePng(dir / names.back(), width, height, PngKind::kRgb, frame);
  };
  write(rgb);
  // Changes the red byte of the pixel at x 1, y 1, so the next picture differs from the first in a
  // single pixel.
  rgb[3 * (width + 1)] = 200;
  write(rgb);
  // The same picture again, which gives a frame with nothing to draw.
  write(rgb);
  Bytes noise(rgb.size());
  // The multiplication scatters neighbouring values, so run-length coding finds few runs to
  // shorten. The mask leaves multiples of 16, from 0 to 240.
  for (std::size_t i = 0; i < noise.size(); ++i)
    noise[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13) & 0xF0;
  write(noise);
  return names;
}

struct ChoiceCase {
  const char* name;
  std::vector<std::string> options;
  int width;
  std::vector<Types> records;  // chunk types of each record, ring frame last
};

class FlicmakeChunks : public testing::TestWithParam<ChoiceCase> {};

TEST_P(FlicmakeChunks, EachFrameTakesItsSmallestForm) {
  const ScratchDir dir;
  std::vector<std::string> args = GetParam().options;
  for (const std::string& name : Scenes(dir, GetParam().width, 200)) args.push_back(name);
  const Bytes flic = Make(dir, args);
  std::vector<Types> types;
  for (const Record& r : Records(flic)) types.push_back(r.chunkTypes);
  EXPECT_EQ(types, GetParam().records);
  // Placed after the comparison of chunk types, so that check runs without ffmpeg too.
  ORACLE_REQUIRE_FFMPEG();
  oracle::OracleRun run;
  run.viewerFlic = run.ffmpegFlic = flic;
  oracle::ExpectFirstPassMatchesFfmpeg(run);
}

// The records of a case are the flat picture, the changed pixel, the repeated picture, the noise
// and the ring. The ring leads from noise back to the flat picture, so a full run-length picture
// is its smallest form. At width 322 in depth 8 and 321 in depth 24, the noise is expected as
// run-length data instead of raw.
INSTANTIATE_TEST_SUITE_P(
    Forms, FlicmakeChunks,
    testing::Values(
        ChoiceCase{"Flc8", {}, 320, {{kColor256, kByteRun}, {kDeltaFlc}, {}, {kFliCopy}, {kByteRun}}},
        ChoiceCase{"Flc8NoRawAtWidthNotMultipleOf4",
                   {},
                   322,
                   {{kColor256, kByteRun}, {kDeltaFlc}, {}, {kByteRun}, {kByteRun}}},
        ChoiceCase{"Fli", {"--fli"}, 320, {{kColor64, kByteRun}, {kDeltaFli}, {}, {kFliCopy}, {kByteRun}}},
        ChoiceCase{"Deep16", {"--depth", "16"}, 320, {{kDeepBrun}, {kDeepLc}, {}, {kFliCopy}, {kDeepBrun}}},
        ChoiceCase{"Deep24", {"--depth", "24"}, 320, {{kDeepBrun}, {kDeepLc}, {}, {kFliCopy}, {kDeepBrun}}},
        ChoiceCase{"Deep24NoRawAtOddWidth",
                   {"--depth", "24"},
                   321,
                   {{kDeepBrun}, {kDeepLc}, {}, {kDeepBrun}, {kDeepBrun}}}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// Peak signal-to-noise ratio in decibels, over the bytes of all frames together; higher is closer.
// 32 dB means a mean squared error of about 41, or roughly 6 steps of 255. Equal frames give a
// division by zero and so infinity. `input` needs at least the frames and bytes of `shown`.
double Psnr(const std::vector<Bytes>& shown, const std::vector<Bytes>& input) {
  double squares = 0;
  std::size_t count = 0;
  for (std::size_t f = 0; f < shown.size(); ++f) {
    for (std::size_t i = 0; i < shown[f].size(); ++i) {
      const double d = static_cast<double>(shown[f][i]) - input[f][i];
      squares += d * d;
    }
    count += shown[f].size();
  }
  return 10 * std::log10(255.0 * 255.0 / (squares / static_cast<double>(count)));
}

TEST(FlicmakeQuantizer, ManyColoursShareOnePaletteCloseToTheInput) {
  const ScratchDir dir;
  std::vector<std::string> names;
  std::vector<Bytes> input;
  // Red and green alone give each of a frame's 3,072 pixels a colour of its own. The frame shifts
  // green by 9, and neither 9 nor 18 is a multiple of the step of 5, so no colour returns in
  // another frame: 9,216 colours for 256 entries.
  for (int f = 0; f < 3; ++f) {
    Bytes rgb;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        rgb.insert(rgb.end(), {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5 + f * 9),
                               static_cast<std::uint8_t>((x + y) * 2)});
    names.push_back("q" + std::to_string(f) + ".png");
    WritePng(dir / names.back(), 64, 48, PngKind::kRgb, rgb);
    input.push_back(rgb);
  }
  std::vector<std::string> plain = names, dithered = names;
  dithered.insert(dithered.begin(), "--dither");
  const std::vector<Bytes> shown = ShownFrames(Make(dir, plain));
  const std::vector<Bytes> shownDithered = ShownFrames(Make(dir, dithered));
  ASSERT_EQ(shown.size(), 3u);
  // Collected over all three frames, so a count of at most 256 shows a shared palette, and one
  // above 128 shows that the quantizer uses a good part of it.
  std::set<std::uint32_t> colours;
  for (const Bytes& frame : shown)
    for (std::size_t i = 0; i < frame.size(); i += 3)
      colours.insert(LoadU32(Bytes{frame[i], frame[i + 1], frame[i + 2], 0}.data()));
  EXPECT_LE(colours.size(), 256u);
  EXPECT_GT(colours.size(), 128u);
  EXPECT_GT(Psnr(shown, input), 32.0);
  // The bound is lower than without dithering, which accepts larger errors in single pixels to get
  // the average of an area right.
  EXPECT_GT(Psnr(shownDithered, input), 30.0);
  EXPECT_NE(shown, shownDithered);
}

// The screen around a smaller animation shows palette entry 0: black whenever the animation leaves an
// entry free, else its darkest colour, whatever entry the GIF gave that colour.
struct BorderCase {
  const char* name;
  int tables;  // images of 256 colours each, each with a table of its own; 0: four colours, red first
};

class FlicmakeBorder : public testing::TestWithParam<BorderCase> {};

TEST_P(FlicmakeBorder, EntryZeroIsBlackOrTheDarkestColour) {
  const ScratchDir dir;
  constexpr int kWidth = 320, kHeight = 240;
  Gif gif{kWidth, kHeight, Bytes{250, 10, 20, 30, 201, 40, 5, 6, 255, 255, 255, 255}, {}};
  Bytes pixels(static_cast<std::size_t>(kWidth) * kHeight);
  // The 76,800 pixels, in runs of 7, go through the 256 indices many times, so the animation uses
  // every colour of a table.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i / 7 % 256);
  if (GetParam().tables == 0) {
    for (std::uint8_t& p : pixels) p %= 4;
    gif.images.push_back(GifImage{0, 0, kWidth, kHeight, pixels, {}, 0, -1});
  }
  // Two tables differ in blue alone, 200 against 150, and together hold 512 colours, too many for
  // one palette without quantizing.
  for (int t = 0; t < GetParam().tables; ++t) {
    // 256 colours, distinct at 6 bits, and no black; the darkest, (40, 36, 200 - 50t), at index 255.
    Bytes table;
    for (int e = 255; e >= 0; --e)
      table.insert(table.end(),
                   {static_cast<std::uint8_t>(40 + 4 * (e % 16)),
                    static_cast<std::uint8_t>(36 + 4 * (e / 16)), static_cast<std::uint8_t>(200 - 50 * t)});
    gif.images.push_back(GifImage{0, 0, kWidth, kHeight, pixels, table, 0, -1});
  }
  WriteGif(dir / "t.gif", gif);
  ASSERT_EQ(RunFlicmake({"t.gif", "t.flc"}, dir).exitCode, 0);
  // With --screen the output is the 640x480 screen around the 320x240 picture, so its first pixel
  // lies in the border. The run without it returns the picture alone, in which the darkest colour
  // shown is then searched.
  const ProcessResult screen =
      exporttest::RunFlicexport({"--raw", "--screen", "--frames", "1", "t.flc"}, dir);
  const ProcessResult picture = exporttest::RunFlicexport({"--raw", "t.flc"}, dir);  // every frame
  ASSERT_EQ(screen.exitCode, 0) << screen.err;
  ASSERT_EQ(screen.out.size(), 640u * 480 * 3);
  const Bytes corner(screen.out.begin(), screen.out.begin() + 3);
  Bytes darkest = {255, 255, 255};
  // Brightness with integer weights that add up to 1,000. The results are compared only with each
  // other, so no division is needed.
  const auto luma = [](const std::uint8_t* c) { return 299 * c[0] + 587 * c[1] + 114 * c[2]; };
  for (std::size_t i = 0; i < picture.out.size(); i += 3)
    if (luma(&picture.out[i]) < luma(darkest.data())) darkest.assign(&picture.out[i], &picture.out[i + 3]);
  EXPECT_EQ(corner, GetParam().tables == 0 ? Bytes({0, 0, 0}) : darkest);
  // With two tables the palette holds quantized colours, so no exact value is expected there and
  // the corner just has to match the darkest colour shown.
  if (GetParam().tables == 1) {
    EXPECT_EQ(darkest, AsDac(Bytes{40, 36, 200}));
  }
}

INSTANTIATE_TEST_SUITE_P(Palettes, FlicmakeBorder,
                         testing::Values(BorderCase{"FourColoursRedFirst", 0},
                                         BorderCase{"ExactlyTwoHundredFiftySix", 1},
                                         BorderCase{"QuantizedFromMore", 2}),
                         [](const testing::TestParamInfo<BorderCase>& info) { return info.param.name; });

}  // namespace
}  // namespace flicmaketest
