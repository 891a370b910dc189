/*
 * Runs the viewer's decoders against the headless machine's video card and reads back what they
 * left in video memory. A set-up comes first: it selects the mode, puts the frame's size into the
 * FLIC header and fills memory with a known byte, which the later scans compare against. Frame
 * data reaches a decoder through the reader from scratch files, or already loaded in a heap block
 * of exact size. Play and the exact-buffer runs work inside machine.Run, whose exit code tells how
 * the program ended, while completed_ records whether the data sufficed; Decode calls its decoder
 * directly.
 */
#include "tests/support/decoder_rig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "common/little_endian.h"
#include "viewer/decode/chunk_decoders.h"
#include "viewer/decode/frame_data.h"
#include "viewer/display/mode_selection.h"
#include "viewer/display/vesa_search.h"
#include "viewer/shared/playback_buffers.h"

namespace testsupport {

namespace {
constexpr std::int32_t kFlicHeaderBytes = 128;
// A record's size field counts this header too: a body of 100 bytes is stored as 116.
constexpr std::int32_t kFrameHeaderBytes = 16;
constexpr std::uint32_t kWindowBytes = 65536;
}  // namespace

DecoderRig::DecoderRig(const machine::CardConfig& card) : machine(card), card_(machine.Card()) {
  AllocatePlaybackBuffers(ctx);
  // The decoder suites run a second time with this set (tests/CMakeLists.txt), so that a processor
  // with masked stores tests the decoders' other stores too.
  const char* masked = std::getenv("ANIPAK_TEST_MASKED_STORES");
  // Nothing but the exact value "off" changes the setting; otherwise the context keeps its own
  // choice.
  if (masked != nullptr && std::strcmp(masked, "off") == 0) ctx.maskedStores = false;
}

DecoderRig::~DecoderRig() { FreePlaybackBuffers(ctx); }

void DecoderRig::SetUp(const FrameGeometry& g, std::uint8_t fill) {
  DisplayState& d = ctx.display;
  d.UseVesa = true;
  d.ScreenWidth = g.mode.width;
  d.ScreenHeight = g.mode.height;
  // The failure is recorded but does not stop the set-up, so the lines below still run without the
  // requested mode.
  if (!FindVesaMode(ctx, g.mode.bitsPerPixel, g.mode.width, g.mode.height)) {
    ADD_FAILURE() << "the card has no mode " << g.mode.width << "x" << g.mode.height << "x"
                  << g.mode.bitsPerPixel;
  }
  d.OffsetX = g.offsetX;
  d.OffsetY = g.offsetY;
  StoreU16(ctx.flicHeader.bytes + 8, g.frameWidth);
  StoreU16(ctx.flicHeader.bytes + 10, g.frameHeight);
  fill_ = fill;
  std::memset(Memory(), fill, card_.MemorySize());
  // Cleared last, so that the bank switches of the mode search do not show up in BankMoves.
  card_.ClearLog();
}

void DecoderRig::SetUp(const Screen& screen, const flicwriter::Flic& flic, std::uint8_t fill) {
  SetUp(FrameGeometry{{screen.bitsPerPixel, screen.width, screen.height},
                      flic.width,
                      flic.height,
                      screen.offsetX,
                      screen.offsetY},
        fill);
  // Has to follow the set-up above, as it replaces the whole FLIC header, of which that call wrote
  // just the width and height.
  Load(flic);
}

void DecoderRig::SetUpVga(std::uint8_t fill) {
  SetVgaMode(ctx);
  StoreU16(ctx.flicHeader.bytes + 8, 320);
  StoreU16(ctx.flicHeader.bytes + 10, 200);
  fill_ = fill;
  std::memset(machine.WindowA(), fill, kWindowBytes);
  card_.ClearLog();
}

void DecoderRig::Load(const flicwriter::Flic& flic) {
  file_ = flicwriter::Serialize(flic);
  std::memcpy(ctx.flicHeader.bytes, file_.data(), kFlicHeaderBytes);
  // Bytes of a prefix lie between the header and record 0: with a prefix of 10 bytes, record 0
  // begins at 138.
  firstRecord_ = kFlicHeaderBytes + static_cast<std::int32_t>(flic.prefix.size());
}

bool DecoderRig::Decode(Decoder decoder, const flicwriter::Bytes& body, const flicwriter::Bytes& after) {
  flicwriter::Bytes frameBody = body;
  frameBody.insert(frameBody.end(), after.begin(), after.end());
  // The file holds the body alone, without FLIC or frame header, and the counter gives every call
  // a fresh name.
  const std::string path = dir_.Write("body" + std::to_string(files_++), frameBody);
  ctx.file.FlicFile = machine.OpenRead(path);
  ctx.file.FlicEnd = static_cast<std::int32_t>(frameBody.size());
  StoreU32(ctx.frameHeader.bytes, static_cast<std::uint32_t>(kFrameHeaderBytes + frameBody.size()));
  BeginFrameData(ctx);
  const bool complete = DecodeFrameGuarded(ctx, decoder);
  machine.Close(ctx.file.FlicFile);
  ctx.file.FlicFile = machine::kNoFile;
  return complete;
}

int DecoderRig::RunOnExactBuffer(Decoder decoder, const flicwriter::Bytes& body) {
  // A heap block of exactly the body's size: a read past its end is an AddressSanitizer error.
  std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[body.size()]);
  std::memcpy(exact.get(), body.data(), body.size());
  // The context's own buffer is set aside and put back after the run, because the exact block dies
  // with this function and the destructor frees the context's buffers.
  std::uint8_t* const own = ctx.FrameDataBuffer;
  ctx.FrameDataBuffer = exact.get();
  StoreU32(ctx.frameHeader.bytes, static_cast<std::uint32_t>(kFrameHeaderBytes + body.size()));
  completed_.clear();
  const int code = machine.Run([&](machine::Machine&) {
    ctx.file.FlicFile = machine::kNoFile;
    ctx.reader.position = 0;
    ctx.reader.fill = static_cast<std::int32_t>(body.size());
    ctx.reader.frameBytesRead = ctx.frameHeader.size();  // all loaded: a refill brings nothing
    // Reached in full only if the decoder returns. When the program ends inside it, completed_
    // stays empty and LastFrameComplete is false.
    completed_.push_back(DecodeFrameGuarded(ctx, decoder));
    ctx.machine.Halt(0);
  });
  ctx.FrameDataBuffer = own;
  return code;
}

bool DecoderRig::DecodeExactBuffer(Decoder decoder, const flicwriter::Bytes& body) {
  RunOnExactBuffer(decoder, body);
  return LastFrameComplete();
}

int DecoderRig::Play(std::size_t records, const std::function<void(int)>& afterFrame) {
  const std::string path = dir_.Write("anim" + std::to_string(files_++) + ".flc", file_);
  const Decoder framePath = ctx.display.UseVesa ? DecodeSvgaFrame : DecodeVgaFrame;
  completed_.clear();
  return machine.Run([&](machine::Machine& m) {
    ctx.file.FlicFile = m.OpenRead(path);
    ctx.file.FlicEnd = static_cast<std::int32_t>(file_.size());
    std::int32_t position = firstRecord_;
    for (std::size_t i = 0; i < records; ++i) {
      // Positions come from the records' size fields, not from where the reader stopped, so a
      // decoder that leaves data unread does not shift the next record.
      m.Seek(ctx.file.FlicFile, position);
      m.Read(ctx.file.FlicFile, ctx.frameHeader.bytes, kFrameHeaderBytes, nullptr);
      ctx.loop.FrameIndex = static_cast<std::int32_t>(i);
      BeginFrameData(ctx);
      completed_.push_back(DecodeFrameGuarded(ctx, framePath));
      // Called for an incomplete frame too; if the program ends during decoding, neither this call
      // nor the remaining records follow.
      if (afterFrame) afterFrame(static_cast<int>(i));
      position += ctx.frameHeader.size();
    }
    m.Close(ctx.file.FlicFile);
    m.Halt(0);
  });
}

int DecoderRig::Play(const flicwriter::Flic& flic, const std::function<void(int)>& afterFrame) {
  Load(flic);
  return Play(flic.records.size(), afterFrame);
}

int DecoderRig::PlayExactBuffer(const flicwriter::Flic& flic) {
  Load(flic);
  const std::size_t bodyStart = static_cast<std::size_t>(firstRecord_ + kFrameHeaderBytes);
  // RunOnExactBuffer then overwrites the size field; the other header fields stay as the file has
  // them.
  std::memcpy(ctx.frameHeader.bytes, file_.data() + firstRecord_, kFrameHeaderBytes);
  const flicwriter::Bytes body(file_.begin() + static_cast<std::ptrdiff_t>(bodyStart), file_.end());
  return RunOnExactBuffer(ctx.display.UseVesa ? DecodeSvgaFrame : DecodeVgaFrame, body);
}

std::uint32_t DecoderRig::RowBytes() const {
  return static_cast<std::uint32_t>(ctx.flicHeader.width()) * ctx.display.BytesPerPixel;
}

// Columns are bytes, not pixels. With 640 bytes per line and offsets of 10 bytes and 2 rows,
// column 5 of row 3 is at 640 * 5 + 15 = 3215.
std::uint32_t DecoderRig::AddressOf(std::int32_t column, std::int32_t row) const {
  const DisplayState& d = ctx.display;
  return static_cast<std::uint32_t>(d.BytesPerLine) * static_cast<std::uint32_t>(row + d.OffsetY) +
         static_cast<std::uint32_t>(column + d.OffsetX);
}

std::vector<std::uint8_t> DecoderRig::BytesAt(std::int32_t column, std::int32_t row,
                                              std::size_t count) const {
  // The bytes are consecutive in memory, so a count beyond the frame's row runs on into what lies
  // to its right.
  const std::uint8_t* p = Memory() + AddressOf(column, row);
  return {p, p + count};
}

flicwriter::Picture DecoderRig::Frame() const {
  flicwriter::Picture p = flicwriter::Picture::Filled(ctx.flicHeader.width(), ctx.flicHeader.height(),
                                                      ctx.display.BytesPerPixel, 0);
  for (std::uint16_t y = 0; y < p.height; ++y) std::memcpy(p.Row(y), Memory() + AddressOf(0, y), RowBytes());
  return p;
}

// The row length comes from the FLIC header, so the picture must have the frame's width and pixel
// size.
void DecoderRig::Paint(const flicwriter::Picture& picture) {
  for (std::uint16_t y = 0; y < picture.height; ++y)
    std::memcpy(Memory() + AddressOf(0, y), picture.Row(y), RowBytes());
}

flicwriter::Bytes DecoderRig::VisibleScreen() const {
  const std::size_t size = static_cast<std::size_t>(ctx.display.BytesPerLine) * ctx.display.ScreenHeight;
  return {Memory(), Memory() + size};
}

std::size_t DecoderRig::ChangedOutsideFrame() const {
  const std::uint32_t size = card_.MemorySize();
  const std::int32_t height = ctx.flicHeader.height();
  std::size_t changed = 0;
  std::uint32_t address = 0;
  // One pass more than there are rows covers the tail behind the frame. For a 320x200 frame at
  // offset 0 on 640-byte lines, row 0 scans nothing, row 1 scans 320 to 639, and the last pass
  // starts at 127680.
  for (std::int32_t row = 0; row <= height; ++row) {
    // Bytes from the end of the previous frame row (or address 0) to this row's start.
    const std::uint32_t until = row < height ? AddressOf(0, row) : size;
    for (; address < until; ++address) changed += Memory()[address] != fill_;
    address = until + (row < height ? RowBytes() : 0);
  }
  return changed;
}

std::vector<std::size_t> DecoderRig::ChangedInFirstBank() const {
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < kWindowBytes; ++i) {
    if (Memory()[i] != fill_) changed.push_back(i);
  }
  return changed;
}

std::vector<std::uint16_t> DecoderRig::BankMoves() const {
  std::vector<std::uint16_t> banks;
  for (const machine::VideoRegs& call : card_.Log()) {
    // VESA function 4F05h with BX 0 sets the position of window A, given in DX; queries and window
    // B carry another BX and are left out.
    if (call.ax == 0x4F05 && call.bx == 0) banks.push_back(call.dx);
  }
  return banks;
}

void DecoderRig::ClearBankMoves() { card_.ClearLog(); }

}  // namespace testsupport
