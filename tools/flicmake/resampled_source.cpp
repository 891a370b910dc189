/*
 * Wraps a frame source in another that plays only the cut, at a new rate or with the frames' own
 * delays. Resampled works out the whole schedule up front, from the delays alone: which source
 * frame each output frame shows, and for how long. ResampledSource then follows that schedule,
 * pulling pictures from the wrapped source strictly forward and keeping the last one read, so a
 * new pass has to begin with Rewind.
 */
#include "tools/flicmake/resampled_source.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/flicmake/error.h"

namespace flicmake {
namespace {

class ResampledSource : public FrameSource {
 public:
  ResampledSource(std::unique_ptr<FrameSource> source, std::vector<std::size_t> taken,
                  std::vector<std::uint64_t> delaysUs)
      : source_(std::move(source)), taken_(std::move(taken)), delaysUs_(std::move(delaysUs)) {}

  std::uint32_t Width() const override { return source_->Width(); }
  std::uint32_t Height() const override { return source_->Height(); }
  std::size_t Count() const override { return taken_.size(); }
  std::uint64_t DelayUs(std::size_t i) const override { return delaysUs_[i]; }
  bool MillisecondTiming() const override { return true; }
  double PixelAspect() const override { return source_->PixelAspect(); }
  void Rewind() override {
    source_->Rewind();
    next_ = 0;
    read_ = 0;
  }

  // Source frames between those taken are read and passed over.
  void Next(Rgb& rgb) override {
    // Indices in taken_ must never fall, as the source can't step back. With 0, 0, 2 the second
    // call reads nothing and repeats current_, and the third reads frames 1 and 2.
    const std::size_t wanted = taken_[next_++];
    while (read_ <= wanted) {
      source_->Next(current_);
      ++read_;
    }
    rgb = current_;
  }

 private:
  std::unique_ptr<FrameSource> source_;
  std::vector<std::size_t> taken_;  // the source frame of each frame
  std::vector<std::uint64_t> delaysUs_;
  std::size_t next_ = 0, read_ = 0;
  Rgb current_;
};

std::string Seconds(std::uint64_t us) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(us) / 1e6);
  return text;
}

}  // namespace

std::unique_ptr<FrameSource> Resampled(std::unique_ptr<FrameSource> source, const TimelineCut& cut) {
  std::vector<std::uint64_t> starts;  // of each source frame, and the end of the last
  std::uint64_t t = 0;
  for (std::size_t i = 0; i < source->Count(); ++i) {
    starts.push_back(t);
    const std::uint64_t own = source->DelayUs(i);
    t += own != 0 || cut.fps <= 0 ? own : static_cast<std::uint64_t>(std::llround(1e6 / cut.fps));
  }
  const std::uint64_t end = cut.durationUs ? std::min(t, cut.startUs + *cut.durationUs) : t;
  if (cut.startUs >= t)
    throw Error("--start " + Seconds(cut.startUs) + " is past the animation's end at " + Seconds(t));
  // The last frame starting at or before the time: with starts 0, 40000 and 80000, time 40000
  // gives 2 - 1 = 1. An empty source has already thrown above, so starts holds at least the 0 and
  // the subtraction can't wrap.
  const auto shownAt = [&](std::uint64_t time) {
    return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), time) - starts.begin()) -
           1;
  };
  std::vector<std::size_t> taken;
  std::vector<std::uint64_t> delays;
  if (cut.fps > 0) {
    const double step = 1e6 / cut.fps;
    for (std::uint64_t k = 0;; ++k) {
      // Each time is rounded from k, not summed from rounded steps, so errors don't build up: 30
      // fps gives 0, 33333, 66667, 100000.
      const auto at = cut.startUs + static_cast<std::uint64_t>(std::llround(k * step));
      if (at >= end) break;
      const auto next = std::min(end, cut.startUs + static_cast<std::uint64_t>(std::llround((k + 1) * step)));
      taken.push_back(shownAt(at));
      delays.push_back(next - at);
    }
  } else {
    for (std::size_t i = shownAt(cut.startUs); i < source->Count() && starts[i] < end; ++i) {
      const std::uint64_t frameEnd = i + 1 < starts.size() ? starts[i + 1] : t;
      // The cut trims the frames at its edges: one shown from 0 to 100000 with a start of 30000
      // keeps 70000.
      const std::uint64_t shown = std::min(frameEnd, end) - std::max(starts[i], cut.startUs);
      if (shown == 0) continue;  // a frame never on the screen
      taken.push_back(i);
      delays.push_back(shown);
    }
  }
  return std::make_unique<ResampledSource>(std::move(source), std::move(taken), std::move(delays));
}

}  // namespace flicmake
