// The packets' timestamps are read in a first pass without decoding, so that the frame count and
// every delay are known before the first picture; a rewind opens the file again, which every format
// allows (seeking back is not reliable in all of them).
#include "tools/flicmake/ffmpeg_source.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <vector>

#include "tools/ffmpeg/av_error.h"
#include "tools/flicmake/error.h"

namespace flicmake {
namespace {

// Last resort for the final frame, when no duration, frame rate or earlier delay is known.
constexpr std::uint64_t kUnknownDelayUs = 100000;

using ffmpeg::AvError;

// The frames of these formats keep their own delays, so Start leaves the frame rate at 0 for them.
bool IsAnimatedImage(AVCodecID id) {
  return id == AV_CODEC_ID_APNG || id == AV_CODEC_ID_GIF || id == AV_CODEC_ID_WEBP;
}

class FfmpegSource : public FrameSource {
 public:
  explicit FfmpegSource(std::string path) : path_(std::move(path)) {
    av_log_set_level(AV_LOG_QUIET);  // the library's complaints become one message of ours
    // The destructor does not run when a constructor throws, so whatever was opened so far is
    // released here.
    try {
      Start();
    } catch (...) {
      Close();
      throw;
    }
  }
  ~FfmpegSource() override { Close(); }

  std::uint32_t Width() const override { return width_; }
  std::uint32_t Height() const override { return height_; }
  std::size_t Count() const override { return delaysUs_.size(); }
  std::uint64_t DelayUs(std::size_t i) const override { return delaysUs_[i]; }
  bool MillisecondTiming() const override { return true; }
  double FrameRate() const override { return rate_; }
  double PixelAspect() const override { return aspect_; }
  // Only the file and the decoder start over; the size, the delays and the rate found by Start
  // stay.
  void Rewind() override { Open(); }

  // A decoder that gives fewer pictures than the file has packets leaves the last picture shown.
  void Next(Rgb& rgb) override {
    // Takes pictures until the decoder asks for input, feeds it one packet and tries again. One
    // packet may give no picture yet, since decoders hold some back for reordering or threading.
    while (!ended_) {
      const int got = avcodec_receive_frame(decoder_, frame_);
      if (got == 0) {
        Convert(rgb);
        return;
      }
      if (got == AVERROR_EOF) {
        ended_ = true;
      } else if (got != AVERROR(EAGAIN)) {
        throw Error(path_ + ": broken video: " + AvError(got));
      } else {
        Feed();
      }
    }
    if (last_.empty()) throw Error(path_ + ": no picture of the video can be decoded");
    rgb = last_;
  }

 private:
  void Start() {
    Open();
    const AVStream* stream = format_->streams[stream_];
    width_ = static_cast<std::uint32_t>(std::max(0, stream->codecpar->width));
    height_ = static_cast<std::uint32_t>(std::max(0, stream->codecpar->height));
    if (width_ == 0 || height_ == 0) throw Error(path_ + ": the video has no picture size");
    const AVRational sar = av_guess_sample_aspect_ratio(format_, const_cast<AVStream*>(stream), nullptr);
    // An unknown aspect comes back as 0/1 and leaves the default of square pixels.
    if (sar.num > 0 && sar.den > 0) aspect_ = av_q2d(sar);
    if (!IsAnimatedImage(stream->codecpar->codec_id)) {
      const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
      if (rate.num > 0 && rate.den > 0) rate_ = av_q2d(rate);
    }
    // Must follow the frame rate, which can supply the last delay. The scan reads to the end of
    // the file, so the file is opened again for decoding.
    ScanTimestamps();
    Open();
  }

  // Closing first lets this serve as the rewind too. When a step throws, the parts already made
  // stay in the members for the next Close to free.
  void Open() {
    Close();
    int r = avformat_open_input(&format_, path_.c_str(), nullptr, nullptr);
    if (r < 0)
      throw Error(path_ + ": neither a GIF, PNG, WebP nor a video file libavformat reads (" + AvError(r) +
                  ")");
    r = avformat_find_stream_info(format_, nullptr);
    if (r < 0) throw Error(path_ + ": " + AvError(r));
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream_ < 0 || codec == nullptr) throw Error(path_ + ": holds no video that can be decoded");
    decoder_ = avcodec_alloc_context3(codec);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (decoder_ == nullptr || frame_ == nullptr || packet_ == nullptr) throw std::bad_alloc();
    avcodec_parameters_to_context(decoder_, format_->streams[stream_]->codecpar);
    decoder_->thread_count = 0;  // as many threads as the machine has
    r = avcodec_open2(decoder_, codec, nullptr);
    if (r < 0) throw Error(path_ + ": the video cannot be decoded: " + AvError(r));
    // Without resetting both flags, a rewound source would go on repeating its last picture.
    ended_ = false;
    flushed_ = false;
  }

  // Works on a half-opened or already closed source: the FFmpeg calls accept null and clear the
  // pointers passed to them. Only the scaler's pointer has to be cleared by hand.
  void Close() {
    if (scaler_ != nullptr) sws_freeContext(scaler_);
    scaler_ = nullptr;
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&decoder_);
    avformat_close_input(&format_);
  }

  // The next packet of the stream to the decoder, or the end of the stream.
  void Feed() {
    // The end was already signalled, so a decoder still asking for input will get none; ending
    // here keeps Next from looping forever.
    if (flushed_) {
      ended_ = true;
      return;
    }
    for (;;) {
      const int r = av_read_frame(format_, packet_);
      if (r < 0) {
        flushed_ = true;
        // A null packet starts draining: the decoder gives out the pictures it held back, then
        // reports the end of the stream.
        avcodec_send_packet(decoder_, nullptr);
        return;
      }
      const bool ours = packet_->stream_index == stream_;
      if (ours) avcodec_send_packet(decoder_, packet_);
      av_packet_unref(packet_);
      // Packets of other streams are skipped, and one of ours is enough before Next asks for a
      // picture again.
      if (ours) return;
    }
  }

  void ScanTimestamps() {
    const AVStream* stream = format_->streams[stream_];
    std::vector<std::int64_t> times;
    std::int64_t lastDuration = 0;
    while (av_read_frame(format_, packet_) >= 0) {
      if (packet_->stream_index == stream_) {
        // The presentation time is preferred, then the decoding time. A packet with neither is
        // placed after the one before it by that packet's duration, at least one tick.
        std::int64_t t = packet_->pts != AV_NOPTS_VALUE ? packet_->pts : packet_->dts;
        if (t == AV_NOPTS_VALUE)
          t = times.empty() ? 0 : times.back() + std::max<std::int64_t>(lastDuration, 1);
        times.push_back(t);
        lastDuration = packet_->duration;
      }
      av_packet_unref(packet_);
    }
    if (times.empty()) throw Error(path_ + ": the video holds no frame");
    // Packets come in decoding order: times 0, 120, 40, 80 become 0, 40, 80, 120, so each gap is
    // the time one picture stays up.
    std::sort(times.begin(), times.end());
    const auto us = [&](std::int64_t ticks) {
      // With a time base of 1/90000, 3003 ticks become 33,367 microseconds.
      return static_cast<std::uint64_t>(
          std::max<std::int64_t>(0, av_rescale_q(ticks, stream->time_base, AVRational{1, 1000000})));
    };
    for (std::size_t i = 0; i + 1 < times.size(); ++i) delaysUs_.push_back(us(times[i + 1] - times[i]));
    // The last frame has no successor to measure against. Its packet duration is tried first, then
    // the frame rate (25 gives 40,000), then the delay before it.
    std::uint64_t last = lastDuration > 0 ? us(lastDuration) : 0;
    if (last == 0 && rate_ > 0) last = static_cast<std::uint64_t>(1e6 / rate_ + 0.5);
    if (last == 0 && !delaysUs_.empty()) last = delaysUs_.back();
    // This brings the delays to one per packet, which is the number Count reports.
    delaysUs_.push_back(last != 0 ? last : kUnknownDelayUs);
  }

  void Convert(Rgb& rgb) {
    // The context is reused until a frame's size or pixel format changes. The output stays at the
    // size Start found, so a stream that changes size midway still gives pictures of one size.
    scaler_ = sws_getCachedContext(
        scaler_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format),
        static_cast<int>(width_), static_cast<int>(height_), AV_PIX_FMT_RGB24,
        SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
    if (scaler_ == nullptr) throw Error(path_ + ": the video's pictures cannot be converted");
    rgb.resize(static_cast<std::size_t>(width_) * height_ * 3);
    std::uint8_t* planes[1] = {rgb.data()};
    const int strides[1] = {static_cast<int>(width_ * 3)};
    sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides);
    av_frame_unref(frame_);
    // Kept for Next to repeat when the decoder runs out of pictures early.
    last_ = rgb;
  }

  std::string path_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* decoder_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  int stream_ = -1;
  bool ended_ = false, flushed_ = false;
  std::uint32_t width_ = 0, height_ = 0;
  double aspect_ = 1, rate_ = 0;
  std::vector<std::uint64_t> delaysUs_;
  Rgb last_;
};

}  // namespace

std::unique_ptr<FrameSource> OpenWithFfmpeg(const std::string& path) {
  return std::make_unique<FfmpegSource>(path);
}

}  // namespace flicmake
