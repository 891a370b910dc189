// The animations the screen's tests play, built with the FLIC writer, and the colours they must
// show: pictures of 8x8-pixel cells in many colours, and runs of solid frames that tell which
// frame is on the screen.
#pragma once

#include <cstdint>
#include <string>

#include "tools/flicwriter/flic_writer.h"

namespace screen_test {

inline constexpr int kCellSize = 8;

// A one-frame animation of `width` x `height` at `depth` bits (8, 16 or 24) whose 8x8 cells
// each have the colour CellColour gives.
flicwriter::Bytes CellPictureAnimation(std::uint16_t width, std::uint16_t height, std::uint16_t depth);
// The 0xRRGGBB colour cell (column, row) of that picture shows on a screen of `screenBits`
// (a 16-bit animation plays on a 15-bit mode where the card offers one, as the host's does).
std::uint32_t CellColour(std::uint16_t screenBits, int column, int row);

// `frames` 320x200 frames at `speed` ms, frame i filled with FrameColour(i); frames <= 256.
flicwriter::Bytes NumberedFramesAnimation(int frames, std::uint32_t speed);
std::uint32_t FrameColour(int frame);
// The frame whose colour `rgb` is, or -1.
int FrameShowing(std::uint32_t rgb);

// `frames` different 8-bit frames of `width` x `height`, each a full run-length picture.
flicwriter::Bytes MovingAnimation(std::uint16_t width, std::uint16_t height, int frames, std::uint32_t speed);

// The viewer with an animation behind it, in a file of its own, removed afterwards: the Linux
// viewer, or the one at `viewer` in a file whose name ends in `suffix` (".exe").
class SelfViewingProgram {
 public:
  explicit SelfViewingProgram(const flicwriter::Bytes& flic,
                              const std::string& viewer = ANIPAK_BIN_DIR "/anivu",
                              const std::string& suffix = "");
  ~SelfViewingProgram();
  SelfViewingProgram(const SelfViewingProgram&) = delete;
  SelfViewingProgram& operator=(const SelfViewingProgram&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace screen_test
