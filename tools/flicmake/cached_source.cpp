/*
 * Hands on the wrapped source's pictures and, when all of them fit the budget, copies each one
 * during the first full pass. Later passes then read the copies and leave the source alone.
 */
#include "tools/flicmake/cached_source.h"

#include <vector>

namespace flicmake {
namespace {

class CachedSource : public FrameSource {
 public:
  // The whole animation is kept or none of it: at 320x200 a picture takes 192,000 bytes, so 512
  // MiB holds 2,796 of them.
  CachedSource(std::unique_ptr<FrameSource> source, std::size_t budgetBytes)
      : source_(std::move(source)),
        keep_(static_cast<std::size_t>(source_->Width()) * source_->Height() * 3 * source_->Count() <=
              budgetBytes) {}
  std::uint32_t Width() const override { return source_->Width(); }
  std::uint32_t Height() const override { return source_->Height(); }
  std::size_t Count() const override { return source_->Count(); }
  std::uint64_t DelayUs(std::size_t i) const override { return source_->DelayUs(i); }
  bool MillisecondTiming() const override { return source_->MillisecondTiming(); }
  double FrameRate() const override { return source_->FrameRate(); }
  double PixelAspect() const override { return source_->PixelAspect(); }

  void Rewind() override {
    next_ = 0;
    if (!keep_ || frames_.size() < Count()) source_->Rewind();
    // The source restarts at picture 0, so after a pass cut at 3 of 10 the old copies would put
    // picture 0 at position 3.
    if (frames_.size() < Count()) frames_.clear();  // a pass cut short keeps nothing
  }

  void Next(Rgb& rgb) override {
    if (keep_ && next_ < frames_.size()) {
      rgb = frames_[next_++];
      return;
    }
    source_->Next(rgb);
    ++next_;
    if (keep_) frames_.push_back(rgb);
  }

 private:
  // Declared before keep_, whose initializer reads it.
  std::unique_ptr<FrameSource> source_;
  bool keep_;
  std::vector<Rgb> frames_;
  std::size_t next_ = 0;
};

}  // namespace

std::unique_ptr<FrameSource> Cached(std::unique_ptr<FrameSource> source, std::size_t budgetBytes) {
  return std::make_unique<CachedSource>(std::move(source), budgetBytes);
}

}  // namespace flicmake
