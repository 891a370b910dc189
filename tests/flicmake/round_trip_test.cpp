// What the viewer shows of flicmake's files equals the composited input frames, reduced as the file's
// depth reduces them; ffmpeg decodes every file to the same frames as the viewer.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "common/little_endian.h"
#include "tests/flicmake/flicmake_run.h"
#include "tests/flicmake/test_images.h"
#include "tests/oracle/oracle_case.h"
#include "tools/flicwriter/flic_writer.h"

namespace flicmaketest {
namespace {

// Colours by letter; '.' is black. Components are not all 6-bit values, so the reduction shows.
const std::map<char, std::array<std::uint8_t, 3>> kColours = {
    {'.', {0, 0, 0}},       {'R', {250, 10, 20}}, {'G', {30, 201, 40}}, {'B', {5, 6, 255}},
    {'W', {255, 255, 255}}, {'Y', {222, 199, 3}}, {'M', {130, 0, 131}}, {'C', {0, 129, 130}}};

// A picture from rows of letters.
Bytes Picture(const std::vector<std::string>& rows) {
  Bytes rgb;
  for (const std::string& row : rows)
    for (char c : row) rgb.insert(rgb.end(), kColours.at(c).begin(), kColours.at(c).end());
  return rgb;
}

// A palette of the letters in `letters`, index i for letters[i].
Bytes Palette(const std::string& letters) {
  Bytes rgb;
  for (char c : letters) rgb.insert(rgb.end(), kColours.at(c).begin(), kColours.at(c).end());
  while (rgb.size() < 3 * 8 || (rgb.size() / 3 & (rgb.size() / 3 - 1)) != 0) rgb.push_back(0);
  return rgb;
}

Bytes Indices(const std::string& letters, const std::vector<std::string>& rows) {
  Bytes out;
  for (const std::string& row : rows)
    for (char c : row) out.push_back(static_cast<std::uint8_t>(letters.find(c)));
  return out;
}

struct Made {
  std::vector<std::string> inputs;  // relative to the scratch directory
  std::vector<Bytes> frames;        // the composited input, 8-bit RGB
};

struct Case {
  const char* name;
  std::vector<std::string> options;
  std::function<Made(const ScratchDir&)> make;
};

std::string PrintName(const testing::TestParamInfo<Case>& info) { return info.param.name; }

// The four disposal methods and transparency over the previous picture, on a 4x2 screen.
Made DisposalGif(const ScratchDir& dir) {
  const std::string p = "RGBYC";  // index 4 (C) is the transparent one
  Gif gif{4, 2, Palette(p), {}};
  gif.images.push_back({0, 0, 4, 2, Indices(p, {"RRRR", "RRRR"}), {}, DISPOSAL_UNSPECIFIED, -1});
  gif.images.push_back({1, 0, 2, 1, Indices(p, {"GC"}), {}, DISPOSE_BACKGROUND, 4});
  gif.images.push_back({0, 1, 1, 1, Indices(p, {"B"}), {}, DISPOSE_PREVIOUS, -1});
  gif.images.push_back({3, 1, 1, 1, Indices(p, {"Y"}), {}, DISPOSE_DO_NOT, -1});
  gif.images.push_back({2, 0, 2, 2, Indices(p, {"CG", "CC"}), {}, DISPOSAL_UNSPECIFIED, 4});
  WriteGif(dir / "disposal.gif", gif);
  return {{"disposal.gif"},
          {Picture({"RRRR", "RRRR"}), Picture({"RGRR", "RRRR"}), Picture({"R..R", "BRRR"}),
           Picture({"R..R", "RRRY"}), Picture({"R..G", "RRRY"})}};
}

// A first frame with transparent pixels shows black there; a local colour table and interlaced rows in
// the second image; an odd width.
Made LocalPaletteInterlacedGif(const ScratchDir& dir) {
  const std::string global = "RG.", local = "WMCY";
  const std::vector<std::string> first = {"RGR", "GRG", "RGR", "GRG", "RGR", "GRG", "RGR", "GRG", "RGR"};
  const std::vector<std::string> second = {"WMC", "MCY", "CYW", "YWM", "WMC", "MCY", "CYW", "YWM", "WWW"};
  Gif gif{3, 9, Palette(global), {}};
  gif.images.push_back({0, 0, 3, 9, Indices(global, first), {}, 0, -1});
  gif.images.back().indices[4] = 2;  // the middle pixel is transparent
  gif.images.back().transparent = 2;
  gif.images.push_back({0, 0, 3, 9, Indices(local, second), Palette(local), 0, -1, 10, true});
  WriteGif(dir / "local.gif", gif);
  std::vector<std::string> shown = first;
  shown[1][1] = '.';
  return {{"local.gif"}, {Picture(shown), Picture(second)}};
}

// One pixel, three colours, and back.
Made PixelGif(const ScratchDir& dir) {
  const std::string p = "RGB";
  Gif gif{1, 1, Palette(p), {}};
  for (const char* c : {"R", "G", "B", "G"}) gif.images.push_back({0, 0, 1, 1, Indices(p, {c}), {}, 0, -1});
  WriteGif(dir / "pixel.gif", gif);
  return {{"pixel.gif"}, {Picture({"R"}), Picture({"G"}), Picture({"B"}), Picture({"G"})}};
}

// Stripes of `colours` over a whole screen, then the same with a block of another colour.
Made StripesGif(const ScratchDir& dir, int width, int height, const std::string& name) {
  const std::string p = "RGBWY";
  Gif gif{width, height, Palette(p), {}};
  std::vector<std::string> rows(static_cast<std::size_t>(height),
                                std::string(static_cast<std::size_t>(width), 'R'));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) rows[y][x] = p[static_cast<std::size_t>((x / 3 + y / 5) % 4)];
  gif.images.push_back({0, 0, width, height, Indices(p, rows), {}, 0, -1});
  std::vector<std::string> changed = rows;
  for (int y = height / 3; y < height / 2; ++y)
    for (int x = width / 4; x < width; ++x) changed[y][x] = (x + y) % 7 == 0 ? 'Y' : 'W';
  gif.images.push_back({0, 0, width, height, Indices(p, changed), {}, 0, -1});
  WriteGif(dir / name, gif);
  return {{name}, {Picture(rows), Picture(changed)}};
}

// PNG files of every colour type as the frames of one animation: palette, grey, grey with alpha, RGBA
// over black, RGB with 16-bit channels (their high bytes count).
Made PngKinds(const ScratchDir& dir) {
  WritePng(dir / "f0.png", 3, 1, PngKind::kPalette, {0, 1, 0}, Palette("RG"));
  WritePng(dir / "f1.png", 3, 1, PngKind::kGrey, {0, 100, 255});
  WritePng(dir / "f2.png", 3, 1, PngKind::kGreyAlpha, {200, 255, 200, 128, 200, 0});
  WritePng(dir / "f3.png", 3, 1, PngKind::kRgba, {250, 10, 20, 255, 250, 10, 20, 51, 9, 9, 9, 0});
  WritePng(dir / "f4.png", 3, 1, PngKind::kRgb16,
           {0xFA, 0x01, 0x0A, 0xFF, 0x14, 0x80, 0x00, 0xFF, 0xC8, 0x00, 0x28, 0x10, 0xFF, 0xFF, 0xFF, 0xFF,
            0xFF, 0xFF});
  return {{"f%d.png"},
          {Picture({"RGR"}), Bytes{0, 0, 0, 100, 100, 100, 255, 255, 255},
           Bytes{200, 200, 200, 100, 100, 100, 0, 0, 0}, Bytes{250, 10, 20, 50, 2, 4, 0, 0, 0},
           Bytes{250, 10, 20, 0, 200, 40, 255, 255, 255}}};
}

// Gradients of more than 256 colours that move: truecolor input.
Made Gradients(const ScratchDir& dir, int width, int height, int frames) {
  Made made;
  for (int f = 0; f < frames; ++f) {
    Bytes rgb;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool block = x > f * 4 && x < f * 4 + 10 && y > 5 && y < 20;
        rgb.push_back(static_cast<std::uint8_t>(block ? 255 : x * 255 / width));
        rgb.push_back(static_cast<std::uint8_t>(y * 255 / height));
        rgb.push_back(static_cast<std::uint8_t>((x + y + f) * 3));
      }
    }
    const std::string name = "g" + std::to_string(f) + ".png";
    WritePng(dir / name, width, height, PngKind::kRgb, rgb);
    made.inputs.push_back(name);
    made.frames.push_back(rgb);
  }
  return made;
}

class FlicmakeRoundTrip : public testing::TestWithParam<Case> {};

TEST_P(FlicmakeRoundTrip, ViewerShowsTheInputAndFfmpegAgrees) {
  const ScratchDir dir;
  const Made made = GetParam().make(dir);
  std::vector<std::string> args = GetParam().options;
  args.insert(args.end(), made.inputs.begin(), made.inputs.end());
  args.push_back("out.flc");
  const ProcessResult run = RunFlicmake(args, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const Bytes flic = flicwriter::ReadFile(dir / "out.flc");
  const std::uint16_t depth = LoadU16(flic.data() + 12);

  const std::vector<Bytes> shown = ShownFrames(flic);
  ASSERT_EQ(shown.size(), made.frames.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const Bytes expected = depth == 24   ? made.frames[i]
                           : depth == 16 ? As555(made.frames[i])
                                         : AsDac(made.frames[i]);
    EXPECT_EQ(shown[i], expected) << "frame " << i;
  }
  ORACLE_REQUIRE_FFMPEG();
  oracle::OracleRun oracleRun;
  oracleRun.viewerFlic = flic;
  oracleRun.ffmpegFlic = flic;
  oracle::ExpectFirstPassMatchesFfmpeg(oracleRun);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, FlicmakeRoundTrip,
    testing::Values(
        Case{"GifDisposalAndTransparency", {}, DisposalGif},
        Case{"GifLocalPaletteInterlacedOddWidth", {}, LocalPaletteInterlacedGif},
        Case{"GifOnePixel", {}, PixelGif},
        Case{"GifOddWidth333x41", {}, [](const ScratchDir& d) { return StripesGif(d, 333, 41, "odd.gif"); }},
        Case{"Gif1024x768", {}, [](const ScratchDir& d) { return StripesGif(d, 1024, 768, "big.gif"); }},
        Case{"GifFli320x200",
             {"--fli"},
             [](const ScratchDir& d) { return StripesGif(d, 320, 200, "vga.gif"); }},
        Case{"PngEveryColourType", {}, PngKinds},
        Case{"PngTruecolorExactAt24",
             {"--depth", "24"},
             [](const ScratchDir& d) { return Gradients(d, 61, 33, 4); }},
        Case{"PngTruecolorOddWidthAt24",
             {"--depth", "24"},
             [](const ScratchDir& d) { return Gradients(d, 7, 3, 3); }},
        Case{
            "PngHicolorAt16", {"--depth", "16"}, [](const ScratchDir& d) { return Gradients(d, 61, 33, 4); }},
        Case{"GifAt16", {"--depth", "16"}, DisposalGif}),
    PrintName);

}  // namespace
}  // namespace flicmaketest
