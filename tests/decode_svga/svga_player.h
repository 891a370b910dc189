// A VESA screen on the headless machine and the frame records of a FLIC played onto it through
// the SVGA frame path, for the SVGA decoder tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/support/scratch_dir.h"
#include "tools/flicwriter/flic_writer.h"
#include "viewer/records/context.h"

namespace svga_test {

using flicwriter::Bytes;
using flicwriter::ByteSink;
using flicwriter::Chunk;
using flicwriter::Flic;
using flicwriter::Frame;
using flicwriter::Picture;

// A mode of the default card and where the animation's frame lies on it.
struct Screen {
  std::uint16_t bitsPerPixel = 8;
  std::uint16_t width = 640;
  std::uint16_t height = 480;
  std::uint16_t offsetX = 0;  // bytes
  std::uint16_t offsetY = 0;  // rows
};

class SvgaPlayer {
 public:
  SvgaPlayer();
  ~SvgaPlayer();

  // Sets the mode through the VESA mode search, takes the FLIC's header and fills the whole
  // video memory with `fill`.
  void SetUp(const Screen& screen, const Flic& flic, std::uint8_t fill = 0);
  // Plays records 0 to `records` - 1 in order; the exit code (0 when all were played).
  int Play(std::size_t records = 1);
  // Per record played: false when its decoding stopped because the frame's data ran out.
  const std::vector<bool>& Completed() const { return completed_; }

  std::uint32_t AddressOf(std::uint32_t column, std::uint32_t row) const;
  std::vector<std::uint8_t> BytesAt(std::uint32_t column, std::uint32_t row, std::size_t count) const;
  std::uint8_t At(std::uint32_t column, std::uint32_t row) const { return Memory()[AddressOf(column, row)]; }
  // The frame as it stands on the screen.
  Picture FrameOnScreen() const;
  // Video memory bytes outside the frame that differ from the fill.
  std::size_t ChangedOutsideFrame() const;
  // Banks given to the window-control call, in order.
  std::vector<std::uint16_t> BankMoves() const;
  const std::uint8_t* Memory() const { return card_.Memory(); }
  std::uint8_t* Memory() { return card_.Memory(); }
  const std::uint8_t* Dac() const { return card_.Dac(); }

  machine::HeadlessMachine machine;
  ViewerContext ctx{machine};

 private:
  std::uint32_t RowBytes() const;

  machine::VideoCard& card_;
  testsupport::ScratchDir dir_;
  Bytes file_;
  std::uint8_t fill_ = 0;
  std::vector<bool> completed_;
};

// A picture with stretches of equal pixels and stretches of changing ones, so that its
// run-length encoding holds both runs and literals.
Picture Pattern(std::uint16_t width, std::uint16_t height, std::uint16_t bytesPerPixel,
                std::uint8_t seed = 0);
// The picture with each 3-byte pixel followed by a byte 0, as a 32-bit screen shows it.
Picture Widened(const Picture& picture);
// A one-frame animation (plus its ring frame, which holds no chunk).
Flic OneFrame(std::uint16_t width, std::uint16_t height, std::uint16_t depth, std::vector<Chunk> chunks);
// A COLOR_64 chunk setting entry 0 to (r, g, b): placed after a chunk, it shows that the next
// chunk header was found.
Chunk Marker(std::uint8_t r, std::uint8_t g, std::uint8_t b);
// True when DAC entry 0 holds (r, g, b).
bool DacEntry0Is(const SvgaPlayer& player, std::uint8_t r, std::uint8_t g, std::uint8_t b);

}  // namespace svga_test
