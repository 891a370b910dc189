// Frames finished faster than the display refreshes are not all shown; the latest is shown
// before a wait.
#include "machine/screen/present_pacer.h"

#include <gtest/gtest.h>

namespace {

using machine::PresentPacer;

TEST(PresentPacer, ShowsAtMostOneFramePerRefresh) {
  PresentPacer pacer;
  pacer.SetRefreshRate(60);  // 16,666 us
  int shown = 0;
  // A frame every millisecond for one second: 1,000 frames, one shown per refresh.
  for (std::int64_t us = 0; us < 1'000'000; us += 1000) shown += pacer.FrameFinished(us) ? 1 : 0;
  EXPECT_GE(shown, 55);
  EXPECT_LE(shown, 61);
}

TEST(PresentPacer, UnknownRefreshShowsAtMost120FramesASecond) {
  PresentPacer pacer;
  pacer.SetRefreshRate(0);
  int shown = 0;
  for (std::int64_t us = 0; us < 1'000'000; us += 500) shown += pacer.FrameFinished(us) ? 1 : 0;
  EXPECT_GE(shown, 110);
  EXPECT_LE(shown, 121);
}

TEST(PresentPacer, SlowFramesAreAllShown) {
  PresentPacer pacer;
  pacer.SetRefreshRate(60);
  for (std::int64_t us = 0; us < 1'000'000; us += 40'000) EXPECT_TRUE(pacer.FrameFinished(us)) << us;
  EXPECT_FALSE(pacer.TakeWaiting());
}

// The frame held back is shown when a wait begins, once; a frame shown at once leaves none waiting.
TEST(PresentPacer, TheLatestFrameIsShownBeforeAWait) {
  PresentPacer pacer;
  pacer.SetRefreshRate(60);
  EXPECT_TRUE(pacer.FrameFinished(0));
  EXPECT_FALSE(pacer.TakeWaiting());
  EXPECT_FALSE(pacer.FrameFinished(1000));
  EXPECT_FALSE(pacer.FrameFinished(2000));
  EXPECT_TRUE(pacer.TakeWaiting());
  EXPECT_FALSE(pacer.TakeWaiting());
  EXPECT_TRUE(pacer.FrameFinished(20'000));
}

}  // namespace
