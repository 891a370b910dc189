// When a finished frame is shown: at most once per display refresh, however fast frames are
// decoded, and always the latest frame before a wait or the program's end. The face gives the
// time from its host's monotonic clock.
#pragma once

#include <cstdint>

namespace machine {

class PresentPacer {
 public:
  // Where the display's refresh rate is unknown, frames are shown at most 120 times a second.
  static constexpr std::int64_t kDefaultIntervalUs = 1'000'000 / 120;

  // The refresh rate in Hz; 0 (unknown) keeps the default interval.
  void SetRefreshRate(int hertz) { intervalUs_ = hertz > 0 ? 1'000'000 / hertz : kDefaultIntervalUs; }
  // A frame is finished at `nowUs`: true when it is to be shown now; otherwise it waits as the
  // latest frame not yet shown.
  bool FrameFinished(std::int64_t nowUs);
  // A wait begins or the program ends: true when a frame waits to be shown.
  bool TakeWaiting();

 private:
  std::int64_t intervalUs_ = kDefaultIntervalUs;
  std::int64_t lastShownUs_ = 0;
  bool shownOnce_ = false;
  bool waiting_ = false;
};

}  // namespace machine
