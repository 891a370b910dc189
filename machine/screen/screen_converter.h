// The card's visible screen as 0x00RRGGBB pixels, row by row: the one conversion the window and
// the terminal both draw from.
#pragma once

#include <array>
#include <cstdint>

#include "machine/video/pixel_formats.h"
#include "machine/video/video_card.h"

namespace machine {

inline constexpr std::uint32_t PackRgb(Rgb c) {
  return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

class ScreenConverter {
 public:
  // Takes the card's mode as it is now; an 8-bit screen's DAC goes into a 256-entry lookup.
  explicit ScreenConverter(const VideoCard& card);

  std::uint16_t Width() const { return width_; }
  std::uint16_t Height() const { return height_; }
  // Row y (below Height) into Width pixels at `out`; a row past the card's memory is black.
  void ConvertRow(std::uint16_t y, std::uint32_t* out) const;

 private:
  const std::uint8_t* memory_;
  std::uint32_t memorySize_;
  std::uint16_t width_;
  std::uint16_t height_;
  std::uint16_t bitsPerPixel_;
  std::uint16_t bytesPerLine_;
  std::array<std::uint32_t, 256> palette_{};
};

}  // namespace machine
