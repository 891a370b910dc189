/*
 * Keeps an RGBA buffer the size of the card's graphics mode: Follow sizes it and tells the page,
 * Convert refills it on each draw.
 */
#include "platform/web/web_screen.h"

#include "machine/screen/screen_converter.h"
#include "platform/web/page_bridge.h"

namespace machine {

void WebScreen::Follow() {
  if (card_.Kind() == ScreenKind::Text) {
    // Forgetting the size makes a return to the same graphics mode announce it to the page again.
    width_ = height_ = 0;
    return;
  }
  if (card_.Width() == width_ && card_.Height() == height_) return;
  width_ = card_.Width();
  height_ = card_.Height();
  rgba_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
  anivu_screen(width_, height_);
}

const std::uint8_t* WebScreen::Convert() {
  // The card may already be in text mode before Follow has run.
  if (width_ == 0 || card_.Kind() == ScreenKind::Text) return nullptr;
  const ScreenConverter converter(card_);
  std::vector<std::uint32_t> row(width_);
  std::uint8_t* out = rgba_.data();
  for (std::uint16_t y = 0; y < height_; ++y) {
    converter.ConvertRow(y, row.data());
    for (const std::uint32_t pixel : row) {
      *out++ = static_cast<std::uint8_t>(pixel >> 16);
      *out++ = static_cast<std::uint8_t>(pixel >> 8);
      *out++ = static_cast<std::uint8_t>(pixel);
      *out++ = 0xFF;
    }
  }
  return rgba_.data();
}

}  // namespace machine
