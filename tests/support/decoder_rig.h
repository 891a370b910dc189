// The decoder tests' one rig: a screen on the headless machine set up as the viewer sets it (the
// VESA mode search on a configured card, or mode 13h), and the decoders run onto it, one chunk
// body at a time or whole frame records through the frame path, with what the screen then holds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/support/scratch_dir.h"
#include "tools/flicwriter/flic_writer.h"
#include "viewer/records/context.h"

namespace testsupport {

using Decoder = void (*)(ViewerContext&);

// A screen mode as the mode search asks for it.
struct VesaMode {
  std::uint16_t bitsPerPixel;
  std::uint16_t width;
  std::uint16_t height;
};

// A mode of the card, the animation frame's size and its place on the screen.
struct FrameGeometry {
  VesaMode mode;
  std::uint16_t frameWidth;   // animation pixels
  std::uint16_t frameHeight;  // animation rows
  std::uint16_t offsetX;      // bytes
  std::uint16_t offsetY;      // rows
};

// A mode and the frame's place, the frame's size to come from the animation.
struct Screen {
  std::uint16_t bitsPerPixel = 8;
  std::uint16_t width = 640;
  std::uint16_t height = 480;
  std::uint16_t offsetX = 0;  // bytes
  std::uint16_t offsetY = 0;  // rows
};

class DecoderRig {
 public:
  explicit DecoderRig(const machine::CardConfig& card = machine::CardConfig::HostDefault());
  ~DecoderRig();
  DecoderRig(const DecoderRig&) = delete;
  DecoderRig& operator=(const DecoderRig&) = delete;

  // Sets the mode through the viewer's VESA mode search on the rig's card and places the frame as
  // `g` says; the whole video memory is then `fill`.
  void SetUp(const FrameGeometry& g, std::uint8_t fill = 0xEE);
  // The same for the frame of `flic`, which becomes the animation Play plays.
  void SetUp(const Screen& screen, const flicwriter::Flic& flic, std::uint8_t fill = 0);
  // Sets mode 13h as the viewer does, for a 320x200 frame; the 64 KiB window is then `fill`.
  void SetUpVga(std::uint8_t fill);

  // Runs the decoder on `body` read from a file through the reader, with the frame body holding
  // `body` followed by `after`. False when the decoder ran out of frame data.
  bool Decode(Decoder decoder, const flicwriter::Bytes& body, const flicwriter::Bytes& after = {});
  // The same with FrameDataBuffer replaced by a heap block of exactly the body's bytes, so that a
  // read past them is an AddressSanitizer error.
  bool DecodeExactBuffer(Decoder decoder, const flicwriter::Bytes& body);

  // Plays records 0 to `records` - 1 of the animation given to SetUp through the frame path of
  // the screen set up, calling `afterFrame` with each record's index. The exit code: 0 when the
  // records were played and nothing ended the program.
  int Play(std::size_t records = 1, const std::function<void(int)>& afterFrame = {});
  // Every record of `flic` in the same way.
  int Play(const flicwriter::Flic& flic, const std::function<void(int)>& afterFrame = {});
  // Record 0 of `flic` with FrameDataBuffer replaced as in DecodeExactBuffer; the exit code as Play
  // gives it.
  int PlayExactBuffer(const flicwriter::Flic& flic);
  // Per record played: false when its decoding stopped because the frame's data ran out.
  const std::vector<bool>& Completed() const { return completed_; }
  bool LastFrameComplete() const { return !completed_.empty() && completed_.back(); }

  std::uint32_t AddressOf(std::int32_t column, std::int32_t row) const;
  // Byte `column` of animation row `row` on the screen, and the bytes from there on.
  std::uint8_t At(std::int32_t column, std::int32_t row) const { return Memory()[AddressOf(column, row)]; }
  std::vector<std::uint8_t> BytesAt(std::int32_t column, std::int32_t row, std::size_t count) const;
  // The frame as it stands on the screen, and a picture of the frame's size drawn there directly.
  flicwriter::Picture Frame() const;
  void Paint(const flicwriter::Picture& picture);
  // The whole visible screen's bytes.
  flicwriter::Bytes VisibleScreen() const;
  // Video memory bytes outside the frame that differ from the fill.
  std::size_t ChangedOutsideFrame() const;
  // Offsets of the first 64 KiB of video memory (window A at bank 0) that differ from the fill.
  std::vector<std::size_t> ChangedInFirstBank() const;
  // The banks window A was moved to, in order, since the set-up or ClearBankMoves.
  std::vector<std::uint16_t> BankMoves() const;
  void ClearBankMoves();
  const std::uint8_t* Memory() const { return card_.Memory(); }
  std::uint8_t* Memory() { return card_.Memory(); }
  const std::uint8_t* Dac() const { return card_.Dac(); }

  std::int32_t ReaderPosition() const { return ctx.reader.position; }
  // Bytes of the frame body the decoder has consumed, across loads.
  std::int32_t ConsumedBytes() const {
    return ctx.reader.frameBytesRead - 16 - (ctx.reader.fill - ctx.reader.position);
  }
  std::uint16_t BytesPerPixel() const { return ctx.display.BytesPerPixel; }

  machine::HeadlessMachine machine;
  ViewerContext ctx{machine};

 private:
  void Load(const flicwriter::Flic& flic);
  std::uint32_t RowBytes() const;
  // Runs `decoder` on `body` as the whole loaded frame data, in a block of exactly its size.
  int RunOnExactBuffer(Decoder decoder, const flicwriter::Bytes& body);

  machine::VideoCard& card_;
  ScratchDir dir_;
  int files_ = 0;
  std::uint8_t fill_ = 0;
  flicwriter::Bytes file_;
  std::int32_t firstRecord_ = 0;
  std::vector<bool> completed_;
};

}  // namespace testsupport
