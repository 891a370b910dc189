/*
 * Holds back early frames as one flag, cleared by the next shown frame or by TakeWaiting.
 */
#include "machine/screen/present_pacer.h"

namespace machine {

bool PresentPacer::FrameFinished(std::int64_t nowUs) {
  // lastShownUs_ starts at 0: without shownOnce_, a first frame at 5000 us would wait (default
  // interval 8333).
  if (shownOnce_ && nowUs - lastShownUs_ < intervalUs_) {
    waiting_ = true;
    return false;
  }
  shownOnce_ = true;
  lastShownUs_ = nowUs;
  waiting_ = false;
  return true;
}

bool PresentPacer::TakeWaiting() {
  const bool waiting = waiting_;
  waiting_ = false;
  return waiting;
}

}  // namespace machine
