/*
 * Runs a delta decoder against an emulated VESA card and reads the card's memory afterwards to see
 * what was drawn. SetUp has to come first: it sets the mode, copies the card's measures into
 * ctx.display and fills the memory with the byte that ChangedOutsideFrame compares against. Decode
 * feeds a body through a file and the reader, DecodeExactBuffer places it in memory, and both
 * finish in Run. Pixels are located through AddressOf, which is linear over the video memory and
 * so does not depend on the bank the decoder left selected.
 */
#include "tests/decode_delta/delta_screen.h"

#include <algorithm>
#include <cstring>

#include "common/little_endian.h"
#include "viewer/decode/frame_data.h"
#include "viewer/shared/playback_buffers.h"

// Members are built in declaration order, so machine exists before ctx and card_ refer to it.
DeltaScreen::DeltaScreen(const machine::CardConfig& card) : machine(card), card_(machine.Card()) {
  AllocatePlaybackBuffers(ctx);
}

DeltaScreen::~DeltaScreen() { FreePlaybackBuffers(ctx); }

void DeltaScreen::SetUp(const FrameGeometry& g, std::uint8_t fill) {
  machine::VideoRegs regs;
  regs.ax = 0x4F02;
  regs.bx = g.mode;
  machine.VideoBios(regs, nullptr);
  machine::VideoCard& card = card_;
  DisplayState& d = ctx.display;
  d.UseVesa = true;
  d.ScreenWidth = card.Width();
  d.ScreenHeight = card.Height();
  // Rounds up to whole bytes: 15 bits give (15 + 7) / 8 = 2.
  d.BytesPerPixel = static_cast<std::uint16_t>((card.BitsPerPixel() + 7) / 8);
  d.BytesPerLine = card.BytesPerLine();
  d.OffsetX = g.offsetX;
  d.OffsetY = g.offsetY;
  d.GranulesPerBank = 1;  // every mode of these cards has 64 KiB granularity
  d.LastBank = 255;
  d.CurrentBank = 0;
  d.Window = machine.WindowA();
  StoreU16(ctx.flicHeader.bytes + 8, g.frameWidth);
  StoreU16(ctx.flicHeader.bytes + 10, g.frameHeight);
  fill_ = fill;
  std::memset(card.Memory(), fill, card.MemorySize());
  card.ClearLog();
}

bool DeltaScreen::Run(Decoder decoder) { return DecodeFrameGuarded(ctx, decoder); }

bool DeltaScreen::Decode(Decoder decoder, const Bytes& body, const Bytes& after) {
  Bytes frameBody = body;
  frameBody.insert(frameBody.end(), after.begin(), after.end());
  // The counter gives each decode its own file, so a test can decode several bodies in a row.
  const std::string path = dir_.Path("body" + std::to_string(files_++));
  flicwriter::WriteFile(path, frameBody);
  ctx.file.FlicFile = machine.OpenRead(path);
  ctx.file.FlicEnd = static_cast<std::int32_t>(frameBody.size());
  // The frame size includes its 16-byte header, which ConsumedBytes subtracts again.
  StoreU32(ctx.frameHeader.bytes, static_cast<std::uint32_t>(16 + frameBody.size()));
  BeginFrameData(ctx);
  const bool complete = Run(decoder);
  machine.Close(ctx.file.FlicFile);
  ctx.file.FlicFile = machine::kNoFile;
  return complete;
}

bool DeltaScreen::DecodeExactBuffer(Decoder decoder, const Bytes& body) {
  // A heap block of exactly the body's size: a read past its end is an AddressSanitizer error.
  std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[body.size()]);
  std::memcpy(exact.get(), body.data(), body.size());
  std::uint8_t* const own = ctx.FrameDataBuffer;
  ctx.FrameDataBuffer = exact.get();
  ctx.file.FlicFile = machine::kNoFile;
  StoreU32(ctx.frameHeader.bytes, static_cast<std::uint32_t>(16 + body.size()));
  ctx.reader.position = 0;
  ctx.reader.fill = static_cast<std::int32_t>(body.size());
  ctx.reader.frameBytesRead = ctx.frameHeader.size();  // all loaded: a refill brings nothing
  const bool complete = Run(decoder);
  // The exact block is freed on return, so the context must get its own buffer back before the
  // destructor frees the playback buffers.
  ctx.FrameDataBuffer = own;
  return complete;
}

std::uint32_t DeltaScreen::AddressOf(std::int32_t column, std::int32_t row) const {
  const DisplayState& d = ctx.display;
  return static_cast<std::uint32_t>(d.BytesPerLine) * static_cast<std::uint32_t>(row + d.OffsetY) +
         static_cast<std::uint32_t>(column + d.OffsetX);
}

std::uint8_t DeltaScreen::At(std::int32_t column, std::int32_t row) const {
  return card_.Memory()[AddressOf(column, row)];
}

std::vector<std::uint8_t> DeltaScreen::BytesAt(std::int32_t column, std::int32_t row,
                                               std::size_t count) const {
  const std::uint8_t* p = card_.Memory() + AddressOf(column, row);
  return std::vector<std::uint8_t>(p, p + count);
}

std::uint32_t DeltaScreen::RowBytes() const {
  return static_cast<std::uint32_t>(ctx.flicHeader.width()) * ctx.display.BytesPerPixel;
}

Picture DeltaScreen::Frame() const {
  Picture p = Picture::Filled(ctx.flicHeader.width(), ctx.flicHeader.height(), ctx.display.BytesPerPixel, 0);
  for (std::uint16_t y = 0; y < p.height; ++y) {
    std::memcpy(p.Row(y), card_.Memory() + AddressOf(0, y), RowBytes());
  }
  return p;
}

void DeltaScreen::Paint(const Picture& picture) {
  for (std::uint16_t y = 0; y < picture.height; ++y) {
    std::memcpy(card_.Memory() + AddressOf(0, y), picture.Row(y), RowBytes());
  }
}

std::size_t DeltaScreen::ChangedOutsideFrame() const {
  const std::uint8_t* memory = card_.Memory();
  const std::uint32_t size = card_.MemorySize();
  std::size_t changed = 0;
  std::uint32_t address = 0;
  // The extra turn at row == height covers the memory from the end of the last frame row to the
  // end of the card.
  for (std::int32_t row = 0; row <= ctx.flicHeader.height(); ++row) {
    // Bytes from the end of the previous frame row (or address 0) to this row's start.
    const std::uint32_t until = row < ctx.flicHeader.height() ? AddressOf(0, row) : size;
    for (; address < until; ++address) changed += memory[address] != fill_;
    address = until + (row < ctx.flicHeader.height() ? RowBytes() : 0);
  }
  return changed;
}

std::vector<std::uint16_t> DeltaScreen::BankMoves() const {
  std::vector<std::uint16_t> banks;
  for (const machine::VideoRegs& call : card_.Log()) {
    // VBE function 0x4F05 with BX 0 sets window A, and DX is the position in granules, which
    // equals the bank because SetUp makes one granule a bank.
    if (call.ax == 0x4F05 && call.bx == 0) banks.push_back(call.dx);
  }
  return banks;
}

void DeltaScreen::ClearBankMoves() { card_.ClearLog(); }
