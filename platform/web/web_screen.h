// The card's visible screen as the canvas takes it: RGBA bytes, converted when the page draws.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/video/video_card.h"

namespace machine {

class WebScreen {
 public:
  explicit WebScreen(const VideoCard& card) : card_(card) {}

  // The card entered a graphics mode (or text mode): the canvas follows.
  void Follow();
  // The screen as it is now in RGBA; null in text mode.
  const std::uint8_t* Convert();

 private:
  const VideoCard& card_;
  std::uint16_t width_ = 0;
  std::uint16_t height_ = 0;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace machine
