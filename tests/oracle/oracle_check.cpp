/*
 * Plays a FLIC in the viewer, has ffmpeg decode the same animation, and compares the two frame by
 * frame: pixels as bytes and, for paletted depths, the colours too. The header of the viewer's
 * FLIC gives the frame count and the picture size, and from these follows the length at which
 * ffmpeg's output is cut. The viewer's run is checked first, so an error or a wrong frame count
 * there ends the comparison before ffmpeg is started.
 */
#include "tests/oracle/oracle_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "common/little_endian.h"

namespace oracle {

namespace {

// 256 entries of 4 bytes, which ffmpeg's raw pal8 output puts after the indices of every frame.
constexpr std::size_t kFfmpegPaletteBytes = 1024;

struct Geometry {
  std::uint16_t frames = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint16_t depth = 0;
  // Any depth but these three counts as paletted, a header depth of 0 included, and so takes one
  // byte per pixel.
  bool paletted() const { return depth != 15 && depth != 16 && depth != 24; }
  std::uint16_t bytesPerPixel() const { return depth == 24 ? 3 : paletted() ? 1 : 2; }
  std::size_t pictureBytes() const { return static_cast<std::size_t>(width) * height * bytesPerPixel(); }
};

// Reads header words up to offset 12, so `flic` must hold at least 14 bytes.
Geometry GeometryOf(const Bytes& flic) {
  return Geometry{LoadU16(flic.data() + 6), LoadU16(flic.data() + 8), LoadU16(flic.data() + 10),
                  LoadU16(flic.data() + 12)};
}

// ffmpeg's output format for the animation's depth: palette indices and the palette, or the pixels.
// Its decoder hands out 15- and 16-bit FLIC pixels alike as rgb555le words, unchanged; asking for
// rgb565le would have them converted, so both depths are taken in the decoder's own format.
std::string FfmpegPixelFormat(const Geometry& g) {
  if (g.depth == 15 || g.depth == 16) return "rgb555le";
  if (g.depth == 24) return "bgr24";
  return "pal8";
}

// The cast to int matters: a std::uint8_t would be printed as a character. Bytes below 16 get one
// digit, so 0A 1F reads "a 1f".
std::string Hex(const std::uint8_t* bytes, std::size_t count) {
  std::ostringstream out;
  out << std::hex;
  for (std::size_t i = 0; i < count; ++i) out << (i ? " " : "") << static_cast<int>(bytes[i]);
  return out.str();
}

// The writer's pixel (x, y) stands in for ffmpeg's when x is the last column and the run asks so.
const std::uint8_t* ReferencePixel(const OracleRun& run, const Geometry& g, std::size_t frame,
                                   const std::uint8_t* ffmpegPixels, std::uint16_t x, std::uint16_t y) {
  // The same offset serves both pictures, as both have unpadded rows: at width 64 and one byte per
  // pixel, (63, 2) is byte 191.
  const std::size_t at = (static_cast<std::size_t>(y) * g.width + x) * g.bytesPerPixel();
  if (run.lastColumnFromWriter && x + 1 == g.width && frame < run.writerPictures.size())
    return run.writerPictures[frame].pixels.data() + at;
  return ffmpegPixels + at;
}

// For a failure's message: which side agrees with the picture the writer encoded.
std::string WriterVerdict(const OracleRun& run, const Geometry& g, std::size_t frame, const Bytes& ours,
                          const std::uint8_t* theirs) {
  // A run without writer pictures, or with fewer than there are frames, gets no verdict.
  if (frame >= run.writerPictures.size()) return "";
  const std::uint8_t* written = run.writerPictures[frame].pixels.data();
  const auto same = [&](const std::uint8_t* p) {
    return std::memcmp(p, written, g.pictureBytes()) == 0 ? "equals" : "differs from";
  };
  return std::string("; the viewer's frame ") + same(ours.data()) + " the writer's picture, ffmpeg's " +
         same(theirs);
}

void ExpectSamePixels(const OracleRun& run, const Geometry& g, std::size_t frame, const Bytes& ours,
                      const std::uint8_t* theirs) {
  // The whole-picture comparison is a shortcut for the usual case. It is left out when the last
  // column comes from the writer, because ffmpeg's bytes are then not the reference for every
  // pixel.
  if (!run.lastColumnFromWriter && std::memcmp(ours.data(), theirs, g.pictureBytes()) == 0) return;
  const std::size_t bpp = g.bytesPerPixel();
  std::size_t differing = 0;
  std::ostringstream first;
  for (std::uint16_t y = 0; y < g.height; ++y) {
    for (std::uint16_t x = 0; x < g.width; ++x) {
      const std::uint8_t* mine = ours.data() + (static_cast<std::size_t>(y) * g.width + x) * bpp;
      const std::uint8_t* reference = ReferencePixel(run, g, frame, theirs, x, y);
      if (std::memcmp(mine, reference, bpp) == 0) continue;
      // Only the first difference is described while the count goes on, so a bad frame gives one
      // message and not one per pixel.
      if (differing++ == 0)
        first << "first at (" << x << ", " << y << "): viewer " << Hex(mine, bpp) << ", ffmpeg "
              << Hex(reference, bpp);
    }
  }
  EXPECT_EQ(differing, 0u) << "frame " << frame << ": " << differing << " of "
                           << static_cast<std::size_t>(g.width) * g.height << " pixels differ, "
                           << first.str() << WriterVerdict(run, g, frame, ours, theirs);
}

// ffmpeg's palette entries are 32-bit words 0xAARRGGBB, stored little-endian; its components are 8-bit
// and ours 6-bit DAC values, so v == c >> 2.
void ExpectSamePalette(std::size_t frame, const Bytes& dac, const std::uint8_t* palette) {
  std::size_t differing = 0;
  std::ostringstream first;
  for (std::size_t entry = 0; entry < 256; ++entry) {
    const std::uint8_t* word = palette + 4 * entry;
    // In little-endian order byte 0 is blue and byte 2 is red, so they are taken backwards to
    // match the DAC's red, green, blue. The shift maps 255 to 63 and 130 to 32.
    const std::uint8_t theirs[3] = {static_cast<std::uint8_t>(word[2] >> 2),
                                    static_cast<std::uint8_t>(word[1] >> 2),
                                    static_cast<std::uint8_t>(word[0] >> 2)};
    if (std::memcmp(dac.data() + 3 * entry, theirs, 3) == 0) continue;
    if (differing++ == 0)
      first << "first entry " << entry << ": viewer " << Hex(dac.data() + 3 * entry, 3) << ", ffmpeg "
            << Hex(theirs, 3);
  }
  EXPECT_EQ(differing, 0u) << "frame " << frame << ": " << differing << " palette entries differ, "
                           << first.str();
}

}  // namespace

OracleRun RunOf(const Scene& scene) {
  OracleRun run;
  run.viewerFlic = flicwriter::Serialize(scene.flic);
  // The magic is changed on a copy, after the viewer's bytes were made, so the viewer still gets
  // the scene's own value.
  flicwriter::Flic forFfmpeg = scene.flic;
  // The viewer plays 15-bit animations only with header magic 0, which ffmpeg does not read as a FLIC.
  if (forFfmpeg.magic == 0) forFfmpeg.magic = 0xAF12;
  run.ffmpegFlic = flicwriter::Serialize(forFfmpeg);
  run.writerPictures = scene.pictures;
  return run;
}

// The limit is the header's frame count, which leaves out the ring frame;
// ExpectFirstPassMatchesFfmpeg relies on getting exactly that many.
ViewerFrames PlayFirstPass(const Bytes& flic) {
  flicexport::PlayRequest request;
  request.flic = flic;
  request.maxFrames = GeometryOf(flic).frames;
  return PlayFrames(request);
}

// Bounded by passes and not by a frame count, so that playing also reaches the end of the data,
// where the ring frame belongs.
ViewerFrames PlayToTheEnd(const Bytes& flic, std::uint32_t passes) {
  flicexport::PlayRequest request;
  request.flic = flic;
  request.passes = passes;
  return PlayFrames(request);
}

// Copies each shown frame during the callback. Pixels and DAC are added together, so one index
// finds both for the same frame.
ViewerFrames PlayFrames(const flicexport::PlayRequest& request) {
  ViewerFrames shown;
  shown.result = flicexport::Play(request, [&](const flicexport::ShownFrame& frame) {
    if (shown.pixels.empty()) {
      shown.geometry = frame;
      // The geometry is kept from the first frame only. Its pointers are cleared because they
      // refer to the player's data, and the caller is to use the copies.
      shown.geometry.memory = nullptr;
      shown.geometry.dac = nullptr;
    }
    shown.pixels.push_back(frame.NativeBytes(false));
    // 256 entries of three components make 768 bytes.
    shown.dacs.emplace_back(frame.dac, frame.dac + 768);
  });
  return shown;
}

void ExpectFirstPassMatchesFfmpeg(const OracleRun& run) {
  const Geometry g = GeometryOf(run.viewerFlic);
  const ViewerFrames ours = PlayFirstPass(run.viewerFlic);
  ASSERT_TRUE(ours.result.error.empty()) << ours.result.error;
  ASSERT_EQ(ours.result.exitCode, 0);
  // The count must be exact, since the loop below indexes the viewer's frames by the header's
  // count.
  ASSERT_EQ(ours.pixels.size(), g.frames) << "frames shown by the viewer";
  if (run.screen) {
    EXPECT_EQ(ours.geometry.screenWidth, run.screen->width);
    EXPECT_EQ(ours.geometry.screenHeight, run.screen->height);
    EXPECT_EQ(ours.geometry.bitsPerPixel, run.screen->bits);
  }

  // A 640x480 paletted frame is 307200 + 1024 = 308224 bytes; at 15 or 16 bits it is 614400, with
  // no palette.
  const std::size_t frameBytes = g.pictureBytes() + (g.paletted() ? kFfmpegPaletteBytes : 0);
  const FfmpegFrames theirs = DecodeWithFfmpeg(run.ffmpegFlic, FfmpegPixelFormat(g), frameBytes);
  ASSERT_TRUE(theirs.error.empty()) << theirs.error;
  // ffmpeg may deliver more frames than the first pass has; the surplus is ignored.
  ASSERT_GE(theirs.frames.size(), g.frames) << "frames decoded by ffmpeg";

  for (std::size_t frame = 0; frame < g.frames; ++frame) {
    const std::uint8_t* reference = theirs.frames[frame].data();
    ExpectSamePixels(run, g, frame, ours.pixels[frame], reference);
    // The palette starts right after the indices, hence the offset by the picture's size.
    if (g.paletted()) ExpectSamePalette(frame, ours.dacs[frame], reference + g.pictureBytes());
  }
}

}  // namespace oracle
