// The formats in and out as a table of sources and targets. FLIC -> GIF, APNG and WebP read back
// (with giflib, FFmpeg's APNG decoder and libwebp, through flicmake's readers) equal the viewer's
// frames and keep every delay; FLIC -> video has a frame for each shown frame and the FLIC's
// duration; a clip made by ffmpeg -> FLIC has the frames, timing and shape asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/little_endian.h"
#include "tests/flicexport/export_animations.h"
#include "tests/flicexport/export_process.h"
#include "tools/flicexport/export_session.h"
#include "tools/flicmake/ffmpeg_source.h"
#include "tools/flicmake/gif_source.h"
#include "tools/flicmake/webp_source.h"
#include "tools/flicwriter/flic_writer.h"
#include "tools/flicwriter/moving_bands.h"

namespace formatstest {
namespace {

using exporttest::Bytes;
using exporttest::ProcessResult;
using exporttest::ScratchDir;

// A picture and how long it is shown; consecutive equal pictures are one entry.
struct Shown {
  Bytes rgb;
  std::uint64_t ms;
  bool operator==(const Shown& o) const { return rgb == o.rgb && ms == o.ms; }
};

void Append(std::vector<Shown>& timeline, Bytes rgb, std::uint64_t ms) {
  if (!timeline.empty() && timeline.back().rgb == rgb) {
    timeline.back().ms += ms;
  } else {
    timeline.push_back({std::move(rgb), ms});
  }
}

std::vector<Shown> ViewerTimeline(const Bytes& flic) {
  flicexport::PlayRequest request;
  request.flic = flic;
  request.maxFrames = LoadU16(flic.data() + 6);
  std::vector<Shown> timeline;
  flicexport::Play(request, [&](const flicexport::ShownFrame& f) {
    Append(timeline, f.RgbBytes(false), LoadU32(flic.data() + 16));
  });
  return timeline;
}

std::vector<Shown> ReadBack(flicmake::FrameSource& source) {
  std::vector<Shown> timeline;
  flicmake::Rgb rgb;
  source.Rewind();
  for (std::size_t i = 0; i < source.Count(); ++i) {
    source.Next(rgb);
    Append(timeline, rgb, source.DelayUs(i) / 1000);
  }
  return timeline;
}

std::string Probe(const std::string& path, const std::string& entries) {
  const ProcessResult r =
      exporttest::Run("ffprobe",
                      {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries", entries,
                       "-of", "default=noprint_wrappers=1:nokey=1", path},
                      "/");
  return r.OutText();
}

enum class Target { kGif, kApng, kWebp, kMp4, kWebm };

struct Case {
  const char* name;
  exporttest::ExportCase flic;
  Target target;
  bool onePalette = false;  // the moving bands of one palette instead of the palette-changing frames
};

class FlicToFormat : public testing::TestWithParam<Case> {};

TEST_P(FlicToFormat, ReadBackEqualsTheViewerAndKeepsTheTime) {
  const Case& c = GetParam();
  const ScratchDir dir;
  const Bytes flic = c.onePalette
                         ? flicwriter::Serialize(flicwriter::MovingBandsAnimation(200, 150, 8, 3, 70))
                         : exporttest::MakeAnimation(c.flic).file;
  flicwriter::WriteFile(dir / "a.flc", flic);
  const char* option[] = {"--gif", "--apng", "--webp", "--video", "--video"};
  const char* name[] = {"a.gif", "a.png", "a.webp", "a.mp4", "a.webm"};
  const int t = static_cast<int>(c.target);
  const ProcessResult run = exporttest::RunFlicexport({option[t], name[t], "a.flc"}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Shown> viewer = ViewerTimeline(flic);
  const std::uint64_t totalMs = 70u * LoadU16(flic.data() + 6);
  std::unique_ptr<flicmake::FrameSource> back;
  if (c.target == Target::kGif) back = flicmake::OpenGif(dir / name[t]);
  if (c.target == Target::kApng) back = flicmake::OpenWithFfmpeg(dir / name[t]);
  if (c.target == Target::kWebp) back = flicmake::OpenWebp(dir / name[t]);
  if (back) {
    const std::vector<Shown> read = ReadBack(*back);
    std::uint64_t readMs = 0;
    for (const Shown& s : read) readMs += s.ms;
    if (c.target == Target::kGif) {
      EXPECT_LE(std::max(readMs, totalMs) - std::min(readMs, totalMs), 10u);
      if (c.flic.depth != 8) {
        EXPECT_NE(run.OutText().find("quantized"), std::string::npos) << run.OutText();
        return;
      }
      ASSERT_EQ(read.size(), viewer.size());
      for (std::size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i].rgb, viewer[i].rgb) << "frame " << i;
    } else {
      EXPECT_EQ(read, viewer);
    }
    if (c.target == Target::kApng) {
      // APNG has one palette: only an animation of one palette keeps its indices (colour type 3).
      EXPECT_EQ(flicwriter::ReadFile(dir / name[t]).at(25), c.onePalette ? 3 : 2);
    }
    return;
  }
  const std::string path = dir / name[t];
  EXPECT_EQ(Probe(path, "stream=nb_read_frames"), std::to_string(LoadU16(flic.data() + 6)) + "\n");
  const double seconds = std::atof(Probe(path, "format=duration").c_str());
  EXPECT_NEAR(seconds * 1000, static_cast<double>(totalMs), 70.0);
  if (c.flic.width == 320 && c.flic.height == 200) {
    EXPECT_EQ(Probe(path, "stream=display_aspect_ratio"), "4:3\n");
  }
}

constexpr exporttest::ExportCase kFlc8{"", 0xAF12, 200, 150, 8, 640, 480, 8};
constexpr exporttest::ExportCase kVga8{"", 0xAF12, 320, 200, 8, 320, 200, 8};
constexpr exporttest::ExportCase kRgb16{"", 0xAF12, 120, 90, 16, 640, 480, 15};
constexpr exporttest::ExportCase kBgr24{"", 0xAF12, 120, 90, 24, 320, 200, 24};

INSTANTIATE_TEST_SUITE_P(
    Targets, FlicToFormat,
    testing::Values(Case{"Flc8ToGifExactly", kFlc8, Target::kGif},
                    Case{"Deep16ToGifQuantized", kRgb16, Target::kGif},
                    Case{"Flc8ToApng", kFlc8, Target::kApng},
                    Case{"Flc8OfOnePaletteToIndexedApng", kFlc8, Target::kApng, true},
                    Case{"Deep16ToApng", kRgb16, Target::kApng}, Case{"Deep24ToApng", kBgr24, Target::kApng},
                    Case{"Flc8ToWebp", kFlc8, Target::kWebp}, Case{"Deep16ToWebp", kRgb16, Target::kWebp},
                    Case{"Deep24ToWebp", kBgr24, Target::kWebp}, Case{"Flc8ToMp4", kFlc8, Target::kMp4},
                    Case{"Vga320x200ToMp4At4To3", kVga8, Target::kMp4},
                    Case{"Flc8ToWebm", kFlc8, Target::kWebm}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A clip made by ffmpeg itself, 3 s at 30 frames a second.
class ClipToFlic : public testing::Test {
 protected:
  void SetUp() override {
    const ProcessResult made =
        exporttest::Run("ffmpeg",
                        {"-v", "error", "-f", "lavfi", "-i", "testsrc2=s=320x180:r=30:d=3", "-pix_fmt",
                         "yuv420p", "clip.mp4"},
                        dir_.Path().string());
    ASSERT_EQ(made.exitCode, 0) << made.err;
  }
  Bytes Make(std::vector<std::string> args) {
    args.insert(args.begin(), "clip.mp4");
    args.push_back("clip.flc");
    const ProcessResult r = exporttest::Run(ANIPAK_BIN_DIR "/flicmake", args, dir_.Path().string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return flicwriter::ReadFile(dir_ / "clip.flc");
  }
  ScratchDir dir_;
};

// 33 ms, 90 frames; the remainder of 1/3 ms a frame makes no empty frame before the 99th.
TEST_F(ClipToFlic, ThirtyFramesASecondTakeThirtyThreeMilliseconds) {
  const Bytes flic = Make({});
  EXPECT_EQ(LoadU32(flic.data() + 16), 33u);
  EXPECT_EQ(LoadU16(flic.data() + 6), 90);
}

// 12 frames a second from 1 s for 1.5 s: 18 frames of 83 ms (83.3 rounded down).
TEST_F(ClipToFlic, FpsStartAndDurationTakeThePartAsked) {
  const Bytes flic = Make({"--fps", "12", "--start", "1", "--duration", "1.5"});
  EXPECT_EQ(LoadU32(flic.data() + 16), 83u);
  EXPECT_EQ(LoadU16(flic.data() + 6), 18);
}

// 16:9 on the VGA's 4:3 screen of 320x200: a picture 150 rows high between black bars of 25 rows.
TEST_F(ClipToFlic, FitVgaLetterboxesASixteenByNineClip) {
  const Bytes flic = Make({"--fit", "vga"});
  ASSERT_EQ(LoadU16(flic.data() + 8), 320);
  ASSERT_EQ(LoadU16(flic.data() + 10), 200);
  flicexport::PlayRequest request;
  request.flic = flic;
  request.maxFrames = 1;
  Bytes rgb;
  flicexport::Play(request, [&](const flicexport::ShownFrame& f) { rgb = f.RgbBytes(false); });
  ASSERT_EQ(rgb.size(), 320u * 200 * 3);
  const auto rowBlack = [&](int y) {
    for (int x = 0; x < 320 * 3; ++x)
      if (rgb[static_cast<std::size_t>(y) * 960 + static_cast<std::size_t>(x)] != 0) return false;
    return true;
  };
  int black = 0;
  for (int y = 0; y < 200; ++y) black += rowBlack(y) ? 1 : 0;
  EXPECT_TRUE(rowBlack(0) && rowBlack(24) && rowBlack(175) && rowBlack(199));
  EXPECT_FALSE(rowBlack(25) || rowBlack(174));
  EXPECT_EQ(black, 50);
}

// The clip's pictures as RGB the way flicmake converts them (swscale's bicubic filter, accurate
// rounding, chroma interpolated at full width).
constexpr const char* kToRgb = "bicubic+accurate_rnd+full_chroma_int";

// RGB frames of `file` as ffmpeg decodes them.
std::vector<Bytes> FfmpegFrames(const ScratchDir& dir, const std::string& file, std::size_t frameBytes) {
  const ProcessResult r = exporttest::Run(
      "ffmpeg", {"-v", "error", "-i", file, "-sws_flags", kToRgb, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"},
      dir.Path().string());
  std::vector<Bytes> frames;
  for (std::size_t at = 0; at + frameBytes <= r.out.size(); at += frameBytes)
    frames.emplace_back(r.out.begin() + static_cast<std::ptrdiff_t>(at),
                        r.out.begin() + static_cast<std::ptrdiff_t>(at + frameBytes));
  return frames;
}

double Psnr(const std::vector<Bytes>& a, const std::vector<Bytes>& b) {
  double squares = 0, count = 0;
  for (std::size_t f = 0; f < a.size() && f < b.size(); ++f)
    for (std::size_t i = 0; i < a[f].size(); ++i) {
      const double d = static_cast<double>(a[f][i]) - b[f][i];
      squares += d * d;
      count += 1;
    }
  return 10 * std::log10(255.0 * 255.0 * count / squares);
}

std::vector<Bytes> ViewerFrames(const Bytes& flic) {
  std::vector<Bytes> frames;
  for (const Shown& s : ViewerTimeline(flic))
    for (std::uint64_t ms = 0; ms < s.ms; ms += LoadU32(flic.data() + 16)) frames.push_back(s.rgb);
  return frames;
}

// The clip's frames as the viewer shows them, against the clip as ffmpeg decodes it: at 8 bits no
// worse than ffmpeg's own two-pass GIF of the clip, at 24 bits 45 dB or better.
TEST_F(ClipToFlic, PictureAsCloseAsFfmpegsPalettegenGifAndNearlyExactAt24Bits) {
  constexpr std::size_t kFrameBytes = 320 * 180 * 3;
  const std::vector<Bytes> source = FfmpegFrames(dir_, "clip.mp4", kFrameBytes);
  ASSERT_EQ(source.size(), 90u);
  const ProcessResult gif = exporttest::Run("ffmpeg",
                                            {"-v", "error", "-i", "clip.mp4", "-sws_flags", kToRgb, "-vf",
                                             "split[a][b];[a]palettegen[p];[b][p]paletteuse", "clip.gif"},
                                            dir_.Path().string());
  ASSERT_EQ(gif.exitCode, 0) << gif.err;
  const std::vector<Bytes> theirs = FfmpegFrames(dir_, "clip.gif", kFrameBytes);
  const std::vector<Bytes> ours8 = ViewerFrames(Make({}));
  const std::vector<Bytes> ours24 = ViewerFrames(Make({"--depth", "24"}));
  ASSERT_EQ(theirs.size(), source.size());
  ASSERT_EQ(ours8.size(), source.size());
  ASSERT_EQ(ours24.size(), source.size());
  const double ffmpegGif = Psnr(theirs, source), flic8 = Psnr(ours8, source), flic24 = Psnr(ours24, source);
  std::printf("PSNR against the clip: ffmpeg palettegen GIF %.2f dB, FLIC 8 bits %.2f dB, 24 bits %.2f dB\n",
              ffmpegGif, flic8, flic24);
  EXPECT_GE(flic8, ffmpegGif);
  EXPECT_GE(flic24, 45.0);
}

// An existing output of another format is kept unless --force; one of the format written is replaced.
TEST(OutputGuard, AnotherFormatIsReplacedOnlyWithForce) {
  const ScratchDir dir;
  flicwriter::WriteFile(dir / "a.flc", exporttest::MakeAnimation(kFlc8).file);
  const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 0};
  const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
  const struct {
    const char* option;
    const char* name;
    Bytes existing;
    const char* refusal;  // empty: replaced
  } cases[] = {
      {"--gif", "x.gif", png, "Error: x.gif: exists and is not a GIF file; --force replaces it"},
      {"--gif", "y.gif", gif, ""},
      {"--apng", "x.png", gif, "Error: x.png: exists and is not a PNG file; --force replaces it"},
      {"--webp", "x.webp", png, "Error: x.webp: exists and is not a WebP file; --force replaces it"},
      {"--video", "x.mp4", png, "Error: x.mp4: exists and is not a MP4 file; --force replaces it"},
      {"--video", "x.webm", png,
       "Error: x.webm: exists and is not a WebM or Matroska file; --force replaces it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    flicwriter::WriteFile(dir / c.name, c.existing);
    const ProcessResult run = exporttest::RunFlicexport({c.option, c.name, "a.flc"}, dir);
    if (*c.refusal != '\0') {
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.err, std::string(c.refusal) + "\n");
      EXPECT_EQ(flicwriter::ReadFile(dir / c.name), c.existing);
      const ProcessResult forced = exporttest::RunFlicexport({"--force", c.option, c.name, "a.flc"}, dir);
      EXPECT_EQ(forced.exitCode, 0) << forced.err;
    } else {
      EXPECT_EQ(run.exitCode, 0) << run.err;
    }
    EXPECT_NE(flicwriter::ReadFile(dir / c.name), c.existing);
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    names.push_back(entry.path().filename());
  EXPECT_EQ(names.size(), 7u) << "no temporary file left";
}

// Frames of 10 ms: browsers would show them at 100 ms, so pairs go out as one of 20 ms, with a line.
TEST(GifTiming, FramesShorterThanTwentyMillisecondsAreMerged) {
  const ScratchDir dir;
  exporttest::Animation animation = exporttest::MakeAnimation(kFlc8);
  animation.file[16] = 10;  // the speed
  flicwriter::WriteFile(dir / "a.flc", animation.file);
  const ProcessResult run = exporttest::RunFlicexport({"--gif", "a.gif", "a.flc"}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(
      run.OutText(),
      "flicexport: frames shorter than 20 ms are merged (browsers show shorter GIF delays as 100 ms)\n");
  const std::unique_ptr<flicmake::FrameSource> back = flicmake::OpenGif(dir / "a.gif");
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < back->Count(); ++i) {
    EXPECT_GE(back->DelayUs(i), 20000u);
    total += back->DelayUs(i);
  }
  EXPECT_LE(total, 30000u + 10000u);
}

}  // namespace
}  // namespace formatstest
