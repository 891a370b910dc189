/*
 * Serializes an animation to bytes, plays its frame records through the SVGA decoder on a headless
 * machine, and reads the outcome back from the card's memory, call log and palette. SetUp has to
 * come first: it stores the file image, the mode and the frame's offsets, which both playback and
 * the address arithmetic use. Play then sends the image through a real file, so that decoding
 * reads it with the machine's own file calls. The queries compare linear video memory with the
 * fill byte kept by SetUp. The free functions at the end build test pictures and small animations.
 */
#include "tests/decode_svga/svga_player.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/little_endian.h"
#include "viewer/decode/chunk_decoders.h"
#include "viewer/decode/frame_data.h"
#include "viewer/display/vesa_search.h"
#include "viewer/shared/playback_buffers.h"

namespace svga_test {

SvgaPlayer::SvgaPlayer() : card_(machine.Card()) { AllocatePlaybackBuffers(ctx); }

SvgaPlayer::~SvgaPlayer() { FreePlaybackBuffers(ctx); }

void SvgaPlayer::SetUp(const Screen& screen, const Flic& flic, std::uint8_t fill) {
  file_ = flicwriter::Serialize(flic);
  std::memcpy(ctx.flicHeader.bytes, file_.data(), sizeof ctx.flicHeader.bytes);
  ctx.display.UseVesa = true;
  ctx.display.ScreenWidth = screen.width;
  ctx.display.ScreenHeight = screen.height;
  if (!FindVesaMode(ctx, screen.bitsPerPixel, screen.width, screen.height)) {
    // ADD_FAILURE marks the test as failed but does not leave the function, so the rest of the
    // setup still runs.
    ADD_FAILURE() << "no mode " << screen.width << "x" << screen.height << "x" << screen.bitsPerPixel;
  }
  ctx.display.OffsetX = screen.offsetX;
  ctx.display.OffsetY = screen.offsetY;
  fill_ = fill;
  std::memset(Memory(), fill, card_.MemorySize());
  // Clearing comes after the mode is set, so BankMoves lists only calls made from here on.
  card_.ClearLog();
}

int SvgaPlayer::Play(std::size_t records) {
  const std::string path = dir_.Path("anim.flc");
  flicwriter::WriteFile(path, file_);
  completed_.clear();
  // Halt(0) is reached only after the last requested record, so a halt inside the decoder shows as
  // the exit code it gave instead.
  return machine.Run([&](machine::Machine& m) {
    ctx.file.FlicFile = m.OpenRead(path);
    ctx.file.FlicEnd = static_cast<std::int32_t>(file_.size());
    std::int32_t position = static_cast<std::int32_t>(sizeof ctx.flicHeader.bytes);
    for (std::size_t i = 0; i < records; ++i) {
      // The position is computed from the record sizes, not taken from where decoding left the
      // file, so a record that stops early does not shift the next one.
      m.Seek(ctx.file.FlicFile, position);
      m.Read(ctx.file.FlicFile, ctx.frameHeader.bytes, sizeof ctx.frameHeader.bytes, nullptr);
      BeginFrameData(ctx);
      ctx.loop.FrameIndex = static_cast<std::int32_t>(i);
      completed_.push_back(DecodeFrameGuarded(ctx, DecodeSvgaFrame));
      position += ctx.frameHeader.size();
    }
    m.Close(ctx.file.FlicFile);
    m.Halt(0);
  });
}

std::uint32_t SvgaPlayer::RowBytes() const {
  return static_cast<std::uint32_t>(ctx.flicHeader.width()) * ctx.display.BytesPerPixel;
}

// The column counts bytes, not pixels. With 640 bytes per line and offsets of 10 bytes and 2 rows,
// column 5 of row 1 is at 640 * 3 + 5 + 10 = 1935.
std::uint32_t SvgaPlayer::AddressOf(std::uint32_t column, std::uint32_t row) const {
  const DisplayState& d = ctx.display;
  return static_cast<std::uint32_t>(d.BytesPerLine) * (row + d.OffsetY) + column + d.OffsetX;
}

std::vector<std::uint8_t> SvgaPlayer::BytesAt(std::uint32_t column, std::uint32_t row,
                                              std::size_t count) const {
  const std::uint8_t* p = Memory() + AddressOf(column, row);
  return {p, p + count};
}

Picture SvgaPlayer::FrameOnScreen() const {
  Picture p = Picture::Filled(ctx.flicHeader.width(), ctx.flicHeader.height(), ctx.display.BytesPerPixel, 0);
  // Rows are copied singly because they lie BytesPerLine apart on the screen but directly after
  // one another in the picture.
  for (std::uint16_t y = 0; y < p.height; ++y) std::memcpy(p.Row(y), Memory() + AddressOf(0, y), RowBytes());
  return p;
}

std::size_t SvgaPlayer::ChangedOutsideFrame() const {
  const std::uint32_t size = card_.MemorySize();
  const std::uint32_t height = ctx.flicHeader.height();
  std::size_t changed = 0;
  std::uint32_t address = 0;
  // Each turn checks the gap before a row, then jumps over the row; the extra last turn checks
  // from the final row to the end of memory. For a 320-byte, 2-row frame at offset 0 on 640-byte
  // lines, the gaps are 320 to 639 and 960 onwards. A stray write of the fill value itself is not
  // counted.
  for (std::uint32_t row = 0; row <= height; ++row) {
    const std::uint32_t until = row < height ? AddressOf(0, row) : size;
    for (; address < until; ++address) changed += Memory()[address] != fill_;
    address = until + (row < height ? RowBytes() : 0);
  }
  return changed;
}

std::vector<std::uint16_t> SvgaPlayer::BankMoves() const {
  std::vector<std::uint16_t> banks;
  for (const machine::VideoRegs& call : card_.Log()) {
    if (call.ax == 0x4F05) banks.push_back(call.dx);
  }
  return banks;
}

Picture Pattern(std::uint16_t width, std::uint16_t height, std::uint16_t bytesPerPixel, std::uint8_t seed) {
  Picture p = Picture::Filled(width, height, bytesPerPixel, 0);
  for (std::uint32_t y = 0; y < height; ++y) {
    std::uint8_t* row = p.Row(static_cast<std::uint16_t>(y));
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(width) * bytesPerPixel; ++i) {
      const std::uint32_t x = i / bytesPerPixel;
      // One group of nine pixels in three is a run, and the runs move by a group per row: pixels 0
      // to 8 on row 0, 18 to 26 on row 1. Within a group the value depends only on the row, the
      // group and the byte's place in the pixel, so all nine pixels are equal.
      const bool stretch = (x / 9 + y) % 3 == 0;
      row[i] = static_cast<std::uint8_t>(stretch ? y * 7 + x / 9 + (i % bytesPerPixel) * 50 + seed
                                                 : (i * 131 + y * 17 + seed) ^ (i >> 3));
    }
  }
  return p;
}

Picture Widened(const Picture& picture) {
  Picture wide = Picture::Filled(picture.width, picture.height, 4, 0);
  for (std::size_t i = 0; i * 3 < picture.pixels.size(); ++i) {
    // Only three of each four bytes are written; the fourth keeps the 0 from Filled. Pixel 2 goes
    // from bytes 6 to 8 to bytes 8 to 10, and byte 11 stays 0.
    std::memcpy(&wide.pixels[i * 4], &picture.pixels[i * 3], 3);
  }
  return wide;
}

Flic OneFrame(std::uint16_t width, std::uint16_t height, std::uint16_t depth, std::vector<Chunk> chunks) {
  Flic flic;
  flic.width = width;
  flic.height = height;
  flic.depth = depth;
  Frame frame;
  frame.chunks = std::move(chunks);
  flic.records = {frame, Frame{}};
  return flic;
}

Chunk Marker(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return flicwriter::Color64({flicwriter::PaletteChange{0, {r, g, b}}});
}

bool DacEntry0Is(const SvgaPlayer& player, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const std::uint8_t* dac = player.Dac();
  return dac[0] == r && dac[1] == g && dac[2] == b;
}

}  // namespace svga_test
