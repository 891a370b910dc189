/*
 * Builds the test animations in memory and works out, without playing them, which colours a screen
 * must show for them. A cell's pixel bytes come from a hash of its column and row, and both the
 * picture and its expected colour use that hash, so no reference images are stored. The numbered
 * frames rest on a similar pair: the palette written to the file and the colour computed for a
 * frame number have to change together. The finished bytes can be appended to a viewer to make a
 * program that plays them.
 */
#include "animations.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "machine/video/pixel_formats.h"

namespace screen_test {

namespace {

std::uint32_t Pack(machine::Rgb c) { return static_cast<std::uint32_t>(c.r) << 16 | c.g << 8 | c.b; }

std::uint32_t Hash(int column, int row) {
  // Without the added 1, cell 0,0 would hash to 0 and be black in a 24-bit picture, like the bars
  // beside it.
  std::uint32_t h = static_cast<std::uint32_t>(column * 7919 + row * 104729 + 1);
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  return h ^ (h >> 15);
}

// Palette entry i in 6-bit values, written to the COLOR_256 chunk four times larger.
std::uint8_t Dac6(int entry, int channel) {
  // Entry 10 gives 10, (50 + 17) & 63 = 3 and (2 ^ 30) & 63 = 28.
  const int values[3] = {entry & 63, (entry * 5 + 17) & 63, ((entry >> 2) ^ (entry * 3)) & 63};
  return static_cast<std::uint8_t>(values[channel]);
}

std::vector<std::uint8_t> CellPalette() {
  std::vector<std::uint8_t> rgb(768);
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) rgb[3 * i + c] = static_cast<std::uint8_t>(Dac6(i, c) << 2);
  }
  return rgb;
}

// The pixel bytes of a cell in the screen's byte order.
void CellPixel(std::uint16_t depth, int column, int row, std::uint8_t* out) {
  const std::uint32_t h = Hash(column, row);
  if (depth == 8) {
    out[0] = static_cast<std::uint8_t>(h);
  } else {
    // Writes three bytes at every depth but 8, so `out` needs room for three even when a 16-bit
    // picture uses only the first two. A hash ending in hex 123456 gives 56, 34, 12.
    for (int i = 0; i < 3; ++i) out[i] = static_cast<std::uint8_t>(h >> (8 * i));
  }
}

flicwriter::Flic Header(std::uint16_t width, std::uint16_t height, std::uint16_t depth, std::uint32_t speed) {
  flicwriter::Flic flic;
  flic.magic = 0xAF12;
  flic.width = width;
  flic.height = height;
  flic.depth = depth;
  flic.speed = speed;
  return flic;
}

// The low four bits of the index set red and the high four green, so all 256 entries differ. Entry
// 37 (hex 25) is 80, 32, 128.
std::vector<std::uint8_t> FramePalette() {
  std::vector<std::uint8_t> rgb(768);
  for (int i = 0; i < 256; ++i) {
    rgb[3 * i] = static_cast<std::uint8_t>((i & 15) * 16);
    rgb[3 * i + 1] = static_cast<std::uint8_t>((i >> 4) * 16);
    rgb[3 * i + 2] = 128;
  }
  return rgb;
}

}  // namespace

std::uint32_t CellColour(std::uint16_t screenBits, int column, int row) {
  std::uint8_t pixel[3];
  CellPixel(screenBits, column, row, pixel);
  // Screens of 15 and 16 bits get the same two bytes from CellPixel and differ only in how these
  // split into channels.
  switch (screenBits) {
    case 8:
      return Pack({machine::Expand6(Dac6(pixel[0], 0)), machine::Expand6(Dac6(pixel[0], 1)),
                   machine::Expand6(Dac6(pixel[0], 2))});
    case 15:
      return Pack(machine::FromRgb555(pixel));
    case 16:
      return Pack(machine::FromRgb565(pixel));
    default:
      return Pack(machine::FromBgr(pixel));
  }
}

flicwriter::Bytes CellPictureAnimation(std::uint16_t width, std::uint16_t height, std::uint16_t depth) {
  const std::uint16_t bytes = static_cast<std::uint16_t>(depth == 8 ? 1 : depth == 16 ? 2 : 3);
  flicwriter::Picture picture = flicwriter::Picture::Filled(width, height, bytes, 0);
  for (std::uint16_t y = 0; y < height; ++y) {
    for (std::uint16_t x = 0; x < width; ++x) {
      std::uint8_t pixel[3];
      CellPixel(depth, x / kCellSize, y / kCellSize, pixel);
      for (int i = 0; i < bytes; ++i) picture.Row(y)[x * bytes + i] = pixel[i];
    }
  }
  flicwriter::Flic flic = Header(width, height, depth, 50);
  flicwriter::Frame first;
  if (depth == 8) {
    first.chunks.push_back(flicwriter::FullPalette256(CellPalette()));
    first.chunks.push_back(flicwriter::ByteRun(picture));
  } else {
    first.chunks.push_back(flicwriter::DeepBrun(picture));
  }
  // The empty second record is the ring frame: it changes nothing, since the picture already
  // equals the first frame.
  flic.records = {first, flicwriter::Frame{}};
  return flicwriter::Serialize(flic);
}

// Repeats FramePalette in 6-bit values, a quarter of the bytes there: frame 37 is 20, 8, 32 for
// 80, 32, 128.
std::uint32_t FrameColour(int frame) {
  const std::uint8_t dac[3] = {static_cast<std::uint8_t>((frame & 15) * 4),
                               static_cast<std::uint8_t>((frame >> 4) * 4), 32};
  return Pack(machine::FromDac(dac, 0));
}

int FrameShowing(std::uint32_t rgb) {
  // The match must be exact, so a blended or partly drawn colour gives -1.
  for (int i = 0; i < 256; ++i) {
    if (FrameColour(i) == rgb) return i;
  }
  return -1;
}

flicwriter::Bytes NumberedFramesAnimation(int frames, std::uint32_t speed) {
  flicwriter::Flic flic = Header(320, 200, 8, speed);
  // Writes one record more than `frames`, which must be at least 1 for the remainder: 3 frames
  // give the pictures 0, 1, 2, 0.
  for (int i = 0; i <= frames; ++i) {
    const int shown = i % frames;  // the ring frame shows frame 0 again
    flicwriter::Frame frame;
    if (i == 0) frame.chunks.push_back(flicwriter::FullPalette256(FramePalette()));
    frame.chunks.push_back(
        flicwriter::ByteRun(flicwriter::Picture::Filled(320, 200, 1, static_cast<std::uint8_t>(shown))));
    flic.records.push_back(frame);
  }
  return flicwriter::Serialize(flic);
}

// Diagonal bands eight pixels wide. The n * 8 inside the division adds exactly n to every index,
// so each pixel changes from one frame to the next, wrapping after 255.
flicwriter::Bytes MovingAnimation(std::uint16_t width, std::uint16_t height, int frames,
                                  std::uint32_t speed) {
  flicwriter::Flic flic = Header(width, height, 8, speed);
  std::vector<std::uint8_t> palette(768);
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i * 7);
  for (int n = 0; n <= frames; ++n) {
    flicwriter::Picture picture = flicwriter::Picture::Filled(width, height, 1, 0);
    for (std::uint16_t y = 0; y < height; ++y) {
      for (std::uint16_t x = 0; x < width; ++x)
        picture.Row(y)[x] = static_cast<std::uint8_t>((x + y + n * 8) / 8);
    }
    flicwriter::Frame frame;
    if (n == 0) frame.chunks.push_back(flicwriter::FullPalette256(palette));
    frame.chunks.push_back(flicwriter::ByteRun(picture));
    flic.records.push_back(frame);
  }
  return flicwriter::Serialize(flic);
}

SelfViewingProgram::SelfViewingProgram(const flicwriter::Bytes& flic, const std::string& viewer,
                                       const std::string& suffix) {
  // The process id keeps test processes running side by side apart, the serial number the programs
  // within one process.
  static int serial = 0;
  path_ = testing::TempDir() + "/screen_anim_" + std::to_string(::getpid()) + "_" + std::to_string(++serial) +
          suffix;
  flicwriter::WriteFile(path_, flicwriter::SelfViewing(flicwriter::ReadFile(viewer), flic));
  // The file is started as a program, so its owner needs the right to execute it.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
}

SelfViewingProgram::~SelfViewingProgram() { std::filesystem::remove(path_); }

}  // namespace screen_test
