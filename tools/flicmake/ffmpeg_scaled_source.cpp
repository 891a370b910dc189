/*
 * Reads each picture at its own size into a buffer, then lets swscale write the scaled result
 * straight into the letterbox area of a black output frame. The area and the scaler are set up
 * once, which relies on the source keeping one picture size. Count, delays and rewinding pass
 * through to the source unchanged.
 */
#include "tools/flicmake/ffmpeg_scaled_source.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include "tools/flicmake/error.h"
#include "tools/flicmake/picture_shape.h"

namespace flicmake {
namespace {

class ScaledSource : public FrameSource {
 public:
  ScaledSource(std::unique_ptr<FrameSource> source, std::uint32_t width, std::uint32_t height)
      : source_(std::move(source)),
        width_(width),
        height_(height),
        area_(Letterbox(source_->Width(), source_->Height(), source_->PixelAspect(), width, height)) {
    scaler_ = sws_getContext(static_cast<int>(source_->Width()), static_cast<int>(source_->Height()),
                             AV_PIX_FMT_RGB24, static_cast<int>(area_.width), static_cast<int>(area_.height),
                             AV_PIX_FMT_RGB24, SWS_LANCZOS | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (scaler_ == nullptr) throw Error("the pictures cannot be scaled to the size asked for");
  }
  ~ScaledSource() override { sws_freeContext(scaler_); }

  std::uint32_t Width() const override { return width_; }
  std::uint32_t Height() const override { return height_; }
  std::size_t Count() const override { return source_->Count(); }
  std::uint64_t DelayUs(std::size_t i) const override { return source_->DelayUs(i); }
  bool MillisecondTiming() const override { return source_->MillisecondTiming(); }
  double FrameRate() const override { return source_->FrameRate(); }
  // The source's own pixel shape is already used up in computing the area, so the aspect reported
  // here depends on the output size alone.
  double PixelAspect() const override { return ShownPixelAspect(width_, height_); }
  void Rewind() override { source_->Rewind(); }

  void Next(Rgb& rgb) override {
    source_->Next(picture_);
    // The caller's buffer may still hold an earlier picture, and swscale writes only inside the
    // area, so the bars are black only because of this fill.
    rgb.assign(static_cast<std::size_t>(width_) * height_ * 3, 0);
    const std::uint8_t* in[1] = {picture_.data()};
    const int inStride[1] = {static_cast<int>(source_->Width() * 3)};
    // First byte of the area: in a frame 320 wide with top 20 and left 0 it is 20 * 320 * 3 =
    // 19,200.
    std::uint8_t* out[1] = {rgb.data() + (static_cast<std::size_t>(area_.top) * width_ + area_.left) * 3};
    // The stride is a full output row, not the area's width, so each scaled row starts below the
    // one before.
    const int outStride[1] = {static_cast<int>(width_ * 3)};
    sws_scale(scaler_, in, inStride, 0, static_cast<int>(source_->Height()), out, outStride);
  }

 private:
  // Declared before area_, whose initializer reads it.
  std::unique_ptr<FrameSource> source_;
  std::uint32_t width_, height_;
  Area area_;
  SwsContext* scaler_ = nullptr;
  Rgb picture_;
};

}  // namespace

std::unique_ptr<FrameSource> Scaled(std::unique_ptr<FrameSource> source, std::uint32_t width,
                                    std::uint32_t height) {
  return std::make_unique<ScaledSource>(std::move(source), width, height);
}

}  // namespace flicmake
