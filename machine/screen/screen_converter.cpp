/*
 * Turns one row of the card's video memory at a time into packed 32-bit pixels, using the geometry
 * and the 8-bit palette gathered at construction; a later palette change needs a new converter.
 */
#include "machine/screen/screen_converter.h"

#include <algorithm>

namespace machine {

ScreenConverter::ScreenConverter(const VideoCard& card)
    : memory_(card.Memory()),
      memorySize_(card.MemorySize()),
      width_(card.Width()),
      height_(card.Height()),
      bitsPerPixel_(card.BitsPerPixel()),
      bytesPerLine_(card.BytesPerLine()) {
  if (bitsPerPixel_ == 8) {
    for (int i = 0; i < 256; ++i) palette_[i] = PackRgb(FromDac(card.Dac(), static_cast<std::uint8_t>(i)));
  }
}

// One loop per pixel format, so the format is decided once per row, not once per pixel.
void ScreenConverter::ConvertRow(std::uint16_t y, std::uint32_t* out) const {
  const std::uint32_t start = static_cast<std::uint32_t>(y) * bytesPerLine_;
  const std::uint32_t step = BytesPerPixelOf(bitsPerPixel_);
  const std::uint32_t rowBytes = width_ * step;
  // Subtracting only after the first test avoids the wrap that start + rowBytes could have. With
  // 65,536 bytes and 640-byte rows, row 102 starts at 65,280, has 256 left and becomes zeros.
  if (start > memorySize_ || memorySize_ - start < rowBytes) {
    std::fill(out, out + width_, 0u);
    return;
  }
  const std::uint8_t* p = memory_ + start;
  switch (bitsPerPixel_) {
    case 8:
      for (std::uint16_t x = 0; x < width_; ++x) out[x] = palette_[p[x]];
      break;
    case 15:
      for (std::uint16_t x = 0; x < width_; ++x, p += 2) out[x] = PackRgb(FromRgb555(p));
      break;
    case 16:
      for (std::uint16_t x = 0; x < width_; ++x, p += 2) out[x] = PackRgb(FromRgb565(p));
      break;
    // Other depths share this loop because step carries their pixel size.
    default:
      for (std::uint16_t x = 0; x < width_; ++x, p += step) out[x] = PackRgb(FromBgr(p));
      break;
  }
}

}  // namespace machine
