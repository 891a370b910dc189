// flicexport's frame formats as a process: RGB to a stream, PNG files, the screen's own bytes with
// the DAC, the whole screen, at every depth, checked against the writer's pictures and palettes.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "tests/flicexport/export_animations.h"
#include "tests/flicexport/export_process.h"

namespace exporttest {
namespace {

// Each test runs once per depth case, with a new scratch directory and an animation file written
// before the tool starts.
class ExportFormats : public testing::TestWithParam<ExportCase> {
 protected:
  void SetUp() override {
    animation_ = MakeAnimation(GetParam());
    flicwriter::WriteFile(dir_ / "anim.flc", animation_.file);
  }
  // The cast comes before the product because two 16-bit values are multiplied as int, which large
  // sizes would overflow.
  std::size_t Pixels() const { return static_cast<std::size_t>(GetParam().width) * GetParam().height; }
  std::size_t ScreenPixels() const {
    return static_cast<std::size_t>(GetParam().screenWidth) * GetParam().screenHeight;
  }
  std::uint16_t ScreenBytesPerPixel() const { return BytesPerPixelOfBits(GetParam().screenBits); }
  // Native frames carry the palette only on an 8-bit screen; at other depths this is 0 and a frame
  // is pixels alone.
  std::size_t DacBytes() const { return GetParam().screenBits == 8 ? 768 : 0; }

  ScratchDir dir_;
  Animation animation_;
};

// Does no range check, so callers first assert the total size of the output they cut up.
Bytes Slice(const Bytes& bytes, std::size_t at, std::size_t count) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
               bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
}

// The RGB pixels of an 8-bit RGB PNG file, read with libpng; empty when it is not one of that size.
Bytes ReadRgbPng(const std::string& path, std::uint32_t width, std::uint32_t height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  // libpng's simplified reader needs a zeroed structure with the version set before the first
  // call.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // The format is compared rather than requested, since libpng would otherwise convert a grey,
  // palette or 16-bit file to RGB and hide the difference. Leaving before the final read means the
  // image must be freed here.
  if (image.width != width || image.height != height || image.format != PNG_FORMAT_RGB) {
    png_image_free(&image);
    return {};
  }
  Bytes rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows without padding, which matches the buffer size above. This call
  // releases the image whether it succeeds or fails.
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  return rgb;
}

TEST_P(ExportFormats, RawFramesAreTheRgbTheScreenShows) {
  const ProcessResult r = RunFlicexport({"--raw", "anim.flc"}, dir_);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::size_t frameBytes = Pixels() * 3;
  // Fatal, because the slices below would run past a shorter output. For Bgr24 it is 120 x 90 x 3
  // = 32,400 bytes a frame, 97,200 in all.
  ASSERT_EQ(r.out.size(), frameBytes * animation_.frames());
  for (std::size_t i = 0; i < animation_.frames(); ++i) {
    EXPECT_EQ(Slice(r.out, i * frameBytes, frameBytes),
              ExpectedRgb(animation_.pictures[i], animation_.dacs[i], GetParam().screenBits))
        << "frame " << i;
  }
}

TEST_P(ExportFormats, RawFramesGoToAFileInTheOutputDirectory) {
  // The name "-" stands for standard output in the place of OUTDIR, so this run supplies the bytes
  // that the file must equal.
  const ProcessResult toStream = RunFlicexport({"--raw", "anim.flc", "-"}, dir_);
  const ProcessResult toFile = RunFlicexport({"--raw", "anim.flc", "out"}, dir_);
  ASSERT_EQ(toStream.exitCode, 0) << toStream.err;
  ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
  EXPECT_TRUE(toFile.out.empty());
  EXPECT_EQ(flicwriter::ReadFile(dir_ / "out/frames.rgb"), toStream.out);
  EXPECT_EQ(toStream.out.size(), Pixels() * 3 * animation_.frames());
}

TEST_P(ExportFormats, PngFilesHoldTheRgbTheScreenShows) {
  const ProcessResult r = RunFlicexport({"--png", "anim.flc", "png"}, dir_);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "png"))
    names.push_back(entry.path().filename());
  // Directory order is unspecified, so the names are sorted first. Comparing the full list also
  // shows that no ring frame or leftover file was written.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"frame_00000.png", "frame_00001.png", "frame_00002.png"}));
  for (std::size_t i = 0; i < animation_.frames(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "png/frame_%05zu.png", i);
    EXPECT_EQ(ReadRgbPng(dir_ / name, GetParam().width, GetParam().height),
              ExpectedRgb(animation_.pictures[i], animation_.dacs[i], GetParam().screenBits))
        << name;
  }
}

TEST_P(ExportFormats, NativeFramesAreTheScreenBytesAndTheDac) {
  const ProcessResult r = RunFlicexport({"--native", "anim.flc"}, dir_);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::size_t pixelBytes = Pixels() * ScreenBytesPerPixel();
  // The palette follows the pixels of its own frame: for the 200 x 150 case 30,000 + 768 = 30,768
  // bytes. The 15-bit cases have 120 x 90 x 2 = 21,600 and no palette.
  const std::size_t frameBytes = pixelBytes + DacBytes();
  ASSERT_EQ(r.out.size(), frameBytes * animation_.frames());
  for (std::size_t i = 0; i < animation_.frames(); ++i) {
    EXPECT_EQ(Slice(r.out, i * frameBytes, pixelBytes), animation_.pictures[i].pixels) << "frame " << i;
    if (DacBytes() != 0) {
      // These are the 6-bit values as the DAC holds them, not widened to 8 bits.
      EXPECT_EQ(Slice(r.out, i * frameBytes + pixelBytes, 768), animation_.dacs[i]) << "frame " << i;
    }
  }
}

// The animation's rectangle sits where the viewer centres it; the rest of the screen stays as the
// mode set left it, all zero.
TEST_P(ExportFormats, ScreenOptionGivesTheWholeScreen) {
  const ExportCase& c = GetParam();
  const ProcessResult native = RunFlicexport({"--native", "--screen", "anim.flc"}, dir_);
  const ProcessResult raw = RunFlicexport({"--raw", "--screen", "anim.flc"}, dir_);
  ASSERT_EQ(native.exitCode, 0) << native.err;
  ASSERT_EQ(raw.exitCode, 0) << raw.err;
  const std::size_t bpp = ScreenBytesPerPixel();
  const std::size_t lineBytes = c.screenWidth * bpp;
  const std::size_t screenBytes = ScreenPixels() * bpp;
  const std::size_t frameBytes = screenBytes + DacBytes();
  ASSERT_EQ(native.out.size(), frameBytes * animation_.frames());
  ASSERT_EQ(raw.out.size(), ScreenPixels() * 3 * animation_.frames());
  // Each half is rounded down by itself, as for 640 and 200: 320 - 100 = 220, and 240 - 75 = 165
  // for the top. Without the test, a picture larger than the screen would give a negative
  // difference that turns into a huge offset.
  const std::size_t left = c.width < c.screenWidth ? c.screenWidth / 2 - c.width / 2 : 0;
  const std::size_t top = c.height < c.screenHeight ? c.screenHeight / 2 - c.height / 2 : 0;
  // The last frame is drawn over the earlier ones on the same screen, so a stray write from an
  // earlier frame could still show in it.
  const std::size_t last = animation_.frames() - 1;
  Bytes screen = Slice(native.out, last * frameBytes, screenBytes);
  Bytes rectangle;
  for (std::size_t y = 0; y < c.height; ++y) {
    const std::size_t at = (top + y) * lineBytes + left * bpp;
    // The row must be copied before it is cleared below. The first row of the 200 x 150 case
    // starts at 165 x 640 + 220 = 105,820.
    rectangle.insert(rectangle.end(), screen.begin() + at, screen.begin() + at + c.width * bpp);
    // What is left after the rectangle is taken out must be zero.
    std::fill(screen.begin() + at, screen.begin() + at + c.width * bpp, 0);
  }
  EXPECT_EQ(rectangle, animation_.pictures[last].pixels);
  EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](std::uint8_t v) { return v == 0; }))
      << "outside the animation's rectangle";

  const Bytes rgb = Slice(raw.out, last * ScreenPixels() * 3, ScreenPixels() * 3);
  const Bytes expected = ExpectedRgb(animation_.pictures[last], animation_.dacs[last], c.screenBits);
  // Only the rectangle is compared in RGB: on an 8-bit screen the zero pixels around it take the
  // colour of palette entry 0, which is random here and need not be black.
  for (std::size_t y = 0; y < c.height; ++y) {
    const std::size_t at = ((top + y) * c.screenWidth + left) * 3;
    ASSERT_TRUE(std::equal(expected.begin() + static_cast<std::ptrdiff_t>(y * c.width * 3),
                           expected.begin() + static_cast<std::ptrdiff_t>((y + 1) * c.width * 3),
                           rgb.begin() + static_cast<std::ptrdiff_t>(at)))
        << "row " << y;
  }
}

// On the host's card a 16-bit animation plays on a 15-bit screen (hicolor modes are tried at 15 bits
// first); the words are copied as they are, so the export shows them as that screen does, RGB555.
INSTANTIATE_TEST_SUITE_P(Depths, ExportFormats,
                         testing::Values(ExportCase{"Flc8CentredOnVesa", 0xAF12, 200, 150, 8, 640, 480, 8},
                                         ExportCase{"Fli8OnVga", 0xAF11, 320, 200, 8, 320, 200, 8},
                                         ExportCase{"Rgb555", 0, 120, 90, 15, 640, 480, 15},
                                         ExportCase{"Rgb565OnA15BitScreen", 0xAF12, 120, 90, 16, 640, 480,
                                                    15},
                                         ExportCase{"Bgr24", 0xAF12, 120, 90, 24, 320, 200, 24}),
                         [](const testing::TestParamInfo<ExportCase>& info) { return info.param.name; });

}  // namespace
}  // namespace exporttest
