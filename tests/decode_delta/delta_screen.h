// A VESA screen on the headless machine with one animation frame placed on it, and the reader
// set on a delta chunk body, for the delta decoder tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/support/scratch_dir.h"
#include "tools/flicwriter/flic_writer.h"
#include "viewer/records/context.h"

using flicwriter::Bytes;
using flicwriter::ByteSink;
using flicwriter::Picture;

using Decoder = void (*)(ViewerContext&);

struct FrameGeometry {
  std::uint16_t mode;         // VESA mode number on the card
  std::uint16_t frameWidth;   // animation pixels
  std::uint16_t frameHeight;  // animation rows
  std::uint16_t offsetX;      // bytes
  std::uint16_t offsetY;      // rows
};

class DeltaScreen {
 public:
  explicit DeltaScreen(const machine::CardConfig& card = machine::CardConfig::HostDefault());
  ~DeltaScreen();

  // Sets the mode, the frame's size and place, and fills the whole video memory with `fill`.
  void SetUp(const FrameGeometry& geometry, std::uint8_t fill = 0xEE);

  // Runs the decoder on `body` read from a file through the reader, with the frame body holding
  // `body` followed by `after`. False when the decoder ran out of frame data.
  bool Decode(Decoder decoder, const Bytes& body, const Bytes& after = {});
  // The same with FrameDataBuffer holding exactly the body's bytes and nothing after them.
  bool DecodeExactBuffer(Decoder decoder, const Bytes& body);

  // Byte `column` of animation row `row` on the screen.
  std::uint8_t At(std::int32_t column, std::int32_t row) const;
  // Screen bytes from the address of (column, row) on.
  std::vector<std::uint8_t> BytesAt(std::int32_t column, std::int32_t row, std::size_t count) const;
  std::uint32_t AddressOf(std::int32_t column, std::int32_t row) const;
  // The frame as it stands on the screen, and a picture drawn there directly.
  Picture Frame() const;
  void Paint(const Picture& picture);
  // Video memory bytes that differ from the fill outside the frame.
  std::size_t ChangedOutsideFrame() const;
  // The banks window A was moved to, in order, since the last SetUp or ClearBankMoves.
  std::vector<std::uint16_t> BankMoves() const;
  void ClearBankMoves();

  std::int32_t ReaderPosition() const { return ctx.reader.position; }
  // Bytes of the frame body the decoder has consumed, across loads.
  std::int32_t ConsumedBytes() const {
    return ctx.reader.frameBytesRead - 16 - (ctx.reader.fill - ctx.reader.position);
  }
  std::uint16_t BytesPerPixel() const { return ctx.display.BytesPerPixel; }

  machine::HeadlessMachine machine;
  ViewerContext ctx{machine};

 private:
  std::uint32_t RowBytes() const;
  bool Run(Decoder decoder);

  machine::VideoCard& card_;
  testsupport::ScratchDir dir_;
  int files_ = 0;
  std::uint8_t fill_ = 0;
};
