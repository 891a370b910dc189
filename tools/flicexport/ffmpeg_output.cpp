// APNG and video through libavcodec and libavformat, with a millisecond time base so that every
// frame keeps its own time: one frame for every frame the viewer shows (the APNG encoder codes a
// repeated picture as a tiny frame). Pictures go to the encoder's pixel format through swscale,
// except palette indices, which are copied.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "machine/video/pixel_formats.h"
#include "tools/ffmpeg/av_error.h"
#include "tools/flicexport/animation_output.h"
#include "tools/outputs/error.h"

namespace flicexport {
namespace {

using ffmpeg::AvError;

// What to encode and how. The two names are borrowed and must outlive the writer's construction.
// The dictionaries are passed to FFmpeg by address, which replaces them with the entries it did
// not use, so the function that filled them frees them once the writer exists.
struct Encoding {
  const char* muxer;
  const char* encoder;
  AVPixelFormat pixels;
  std::uint16_t width, height;  // the coded size
  bool shownAt4To3 = false;     // 320x200 pixels, 5:6 each
  AVDictionary* muxerOptions = nullptr;
  AVDictionary* encoderOptions = nullptr;
};

// One output file with one video stream. Frames go in by rising start time through Put or
// PutIndexed, whichever fits the pixel format, and Finish comes last. Destroying the writer
// without Finish releases everything but leaves the file without its trailer.
class AvWriter {
 public:
  AvWriter(const std::string& path, Encoding& e, std::uint32_t durationMs)
      : path_(path), width_(e.width), height_(e.height), durationMs_(durationMs) {
    av_log_set_level(AV_LOG_QUIET);
    // A constructor that throws gets no destructor call, so what Open had already acquired is
    // released here.
    try {
      Open(e);
    } catch (...) {
      Close();
      throw;
    }
  }
  ~AvWriter() { Close(); }

  // `rgb` of the coded size, shown from `startMs`.
  void Put(const std::vector<std::uint8_t>& rgb, std::uint64_t startMs) {
    // The encoder may still hold the previous picture's buffer; this gives the frame a buffer of
    // its own before it is overwritten.
    Check(av_frame_make_writable(frame_), "a frame");
    const std::uint8_t* in[1] = {rgb.data()};
    const int stride[1] = {width_ * 3};
    sws_scale(scaler_, in, stride, 0, height_, frame_->data, frame_->linesize);
    Send(startMs);
  }

  // Palette indices of the coded size and 256 entries of 8-bit red, green and blue.
  void PutIndexed(const std::vector<std::uint8_t>& indices, const std::vector<std::uint8_t>& palette,
                  std::uint64_t startMs) {
    Check(av_frame_make_writable(frame_), "a frame");
    // Copied by rows because FFmpeg may pad each line, making linesize larger than the width.
    for (int y = 0; y < height_; ++y)
      std::memcpy(frame_->data[0] + static_cast<std::ptrdiff_t>(y) * frame_->linesize[0],
                  &indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)],
                  static_cast<std::size_t>(width_));
    // In this pixel format the second plane is the palette, 256 opaque ARGB words in native byte
    // order; pure red becomes 0xFFFF0000.
    auto* entries = reinterpret_cast<std::uint32_t*>(frame_->data[1]);
    for (int i = 0; i < 256; ++i)
      entries[i] = 0xFF000000u | std::uint32_t{palette[3 * i]} << 16 |
                   std::uint32_t{palette[3 * i + 1]} << 8 | palette[3 * i + 2];
    Send(startMs);
  }

  void Finish() {
    // A null frame tells the encoder that no more input comes, so Drain can collect the packets it
    // held back. These must be written before the trailer.
    Check(avcodec_send_frame(encoder_, nullptr), "the encoder");
    Drain();
    Check(av_write_trailer(format_), "the file's end");
    // Closing flushes what is still buffered, so a late write error is reported here. It also
    // clears pb, which keeps Close from closing it again.
    Check(avio_closep(&format_->pb), "the file");
  }

 private:
  // Each object goes into its member as soon as it is made, so Close can release a half-finished
  // setup.
  void Open(Encoding& e) {
    Check(avformat_alloc_output_context2(&format_, nullptr, e.muxer, path_.c_str()), "the container");
    const AVCodec* codec = avcodec_find_encoder_by_name(e.encoder);
    if (codec == nullptr) throw outputs::Error(path_ + ": this FFmpeg has no " + e.encoder + " encoder");
    stream_ = avformat_new_stream(format_, nullptr);
    encoder_ = avcodec_alloc_context3(codec);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (stream_ == nullptr || encoder_ == nullptr || frame_ == nullptr || packet_ == nullptr)
      throw std::bad_alloc();
    encoder_->width = e.width;
    encoder_->height = e.height;
    encoder_->pix_fmt = e.pixels;
    // One tick is a millisecond, so start times serve as timestamps unchanged.
    encoder_->time_base = AVRational{1, 1000};
    encoder_->framerate = AVRational{0, 1};
    // Zero lets the codec choose its number of threads.
    encoder_->thread_count = 0;
    // 320 pixels of 5/6 width span about 266.7 units against 200 rows, which is 4:3.
    if (e.shownAt4To3) encoder_->sample_aspect_ratio = AVRational{5, 6};  // shown at 4:3
    stream_->sample_aspect_ratio = encoder_->sample_aspect_ratio;
    // Such containers keep the codec's setup data in their own header, and the encoder must know
    // this before it is opened.
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(encoder_, codec, &e.encoderOptions), "the encoder");
    // Copied only after opening, since that is when the encoder produces its setup data.
    Check(avcodec_parameters_from_context(stream_->codecpar, encoder_), "the encoder");
    stream_->time_base = encoder_->time_base;
    frame_->format = e.pixels;
    frame_->width = e.width;
    frame_->height = e.height;
    Check(av_frame_get_buffer(frame_, 0), "a frame");
    // Without a scaler palette pictures must go through PutIndexed. For the others both sizes are
    // equal, so only the pixel format changes.
    if (e.pixels != AV_PIX_FMT_PAL8) {
      scaler_ = sws_getContext(width_, height_, AV_PIX_FMT_RGB24, width_, height_, e.pixels,
                               SWS_POINT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
      if (scaler_ == nullptr) throw outputs::Error(path_ + ": the pictures cannot be converted");
    }
    Check(avio_open(&format_->pb, path_.c_str(), AVIO_FLAG_WRITE), "the file");
    // The muxer may choose another time base for the stream here, which is why Drain rescales each
    // packet.
    Check(avformat_write_header(format_, &e.muxerOptions), "the file's start");
  }

  void Send(std::uint64_t startMs) {
    frame_->pts = static_cast<std::int64_t>(startMs);
    Check(avcodec_send_frame(encoder_, frame_), "the encoder");
    Drain();
  }

  // Takes every packet that is ready. The encoder may hold pictures back, so one call can yield
  // none or several; it stops when more input is needed or, after the flush, at the end.
  void Drain() {
    for (;;) {
      const int r = avcodec_receive_packet(encoder_, packet_);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
      Check(r, "the encoder");
      // Set in milliseconds before the rescaling, which converts it along with the timestamps. In
      // a stream counting 1/16000 s, 40 becomes 640.
      packet_->duration = durationMs_;
      av_packet_rescale_ts(packet_, encoder_->time_base, stream_->time_base);
      packet_->stream_index = stream_->index;
      // Takes over the packet's data and leaves the packet blank, ready for the next round.
      Check(av_interleaved_write_frame(format_, packet_), "the file");
    }
  }

  // FFmpeg reports failure as a negative number; zero and positive results pass.
  void Check(int result, const char* what) const {
    if (result < 0) throw outputs::Error(path_ + ": " + what + ": " + AvError(result));
  }

  void Close() {
    // Freeing the format context does not close its file, so this has to come first.
    if (format_ != nullptr && format_->pb != nullptr) avio_closep(&format_->pb);
    sws_freeContext(scaler_);
    // Cleared by hand, as sws_freeContext gets only a copy of the pointer; the packet, frame and
    // encoder calls clear theirs.
    scaler_ = nullptr;
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&encoder_);
    avformat_free_context(format_);
    format_ = nullptr;
  }

  std::string path_;
  int width_, height_;
  std::uint32_t durationMs_;
  AVFormatContext* format_ = nullptr;
  // Owned by format_ and freed with it.
  AVStream* stream_ = nullptr;
  AVCodecContext* encoder_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
};

}  // namespace

// 8-bit animations whose palette never changes keep their indices and that one palette; the
// others go out as RGB.
void WriteApng(const PlayPass& pass, std::uint16_t width, std::uint16_t height, std::uint32_t delayMs,
               const std::string& path) {
  // The pixel format must be fixed before the first frame is written, so a first pass only
  // compares palettes and a second one encodes. Frames of other depths give an empty palette here,
  // which rules out indexed output.
  std::optional<std::vector<std::uint8_t>> dac;
  bool onePalette = true;
  pass([&](const TimedFrame& f) {
    const std::vector<std::uint8_t> now = f.shown.bitsPerPixel == 8
                                              ? std::vector<std::uint8_t>(f.shown.dac, f.shown.dac + 768)
                                              : std::vector<std::uint8_t>{};
    if (!dac) dac = now;
    onePalette = onePalette && !now.empty() && now == *dac;
  });
  Encoding e{"apng", "apng", onePalette ? AV_PIX_FMT_PAL8 : AV_PIX_FMT_RGB24, width, height};
  av_dict_set(&e.muxerOptions, "plays", "0", 0);  // forever; the muxer's default plays once
  // The last frame has no successor to take its delay from, so it is stated as a fraction of a
  // second, such as 40/1000.
  const std::string last = std::to_string(delayMs) + "/1000";
  av_dict_set(&e.muxerOptions, "final_delay", last.c_str(), 0);
  AvWriter writer(path, e, delayMs);
  av_dict_free(&e.muxerOptions);
  std::vector<std::uint8_t> palette;
  // The card's entries have 6 bits and the file's have 8.
  if (onePalette)
    for (std::uint8_t v : *dac) palette.push_back(machine::Expand6(v));
  pass([&](const TimedFrame& f) {
    if (onePalette) {
      // At 8 bits per pixel the native bytes are the palette indices themselves.
      writer.PutIndexed(f.shown.NativeBytes(false), palette, f.startMs);
    } else {
      writer.Put(f.shown.RgbBytes(false), f.startMs);
    }
  });
  writer.Finish();
}

void WriteVideo(const PlayPass& pass, std::uint16_t width, std::uint16_t height, std::uint32_t delayMs,
                std::uint32_t frames, int crf, const std::string& container, const std::string& path) {
  const bool webm = container == "webm";
  // YUV420P shares colour between blocks of 2x2 pixels, so odd sizes are rounded up: 321 becomes
  // 322 and 320 stays.
  Encoding e{container.c_str(),
             webm ? "libvpx-vp9" : "libx264",
             AV_PIX_FMT_YUV420P,
             static_cast<std::uint16_t>((width + 1) & ~1),
             static_cast<std::uint16_t>((height + 1) & ~1),
             width == 320 && height == 200};
  // An explicit 0 is kept; only a negative value selects the default, 31 for VP9 and 18 for H.264.
  av_dict_set(&e.encoderOptions, "crf", std::to_string(crf >= 0 ? crf : webm ? 31 : 18).c_str(), 0);
  if (webm) av_dict_set(&e.encoderOptions, "b", "0", 0);  // quality alone decides
  if (webm) av_dict_set(&e.encoderOptions, "row-mt", "1", 0);
  AvWriter writer(path, e, std::max<std::uint32_t>(delayMs, 1));
  av_dict_free(&e.encoderOptions);
  // The counter line rewrites itself, which suits only a terminal.
  const bool progress = isatty(STDERR_FILENO) == 1;
  // Kept for the whole pass and zeroed once, so an added column or row stays black.
  std::vector<std::uint8_t> coded(static_cast<std::size_t>(e.width) * e.height * 3, 0);
  std::uint32_t done = 0;
  pass([&](const TimedFrame& f) {
    const std::vector<std::uint8_t> rgb = f.shown.RgbBytes(false);
    // The two row lengths differ when the width is odd: at 321 pixels, 963 bytes are copied into a
    // row of 966.
    for (std::size_t y = 0; y < height; ++y)
      std::memcpy(&coded[y * e.width * 3], &rgb[y * width * 3], static_cast<std::size_t>(width) * 3);
    writer.Put(coded, delayMs == 0 ? done : f.startMs);  // frames of no delay each 1 ms
    if (progress && (++done % 16 == 0 || done == frames)) std::fprintf(stderr, "\rframe %u/%u", done, frames);
  });
  writer.Finish();
  if (progress) std::fputs("\r\033[K", stderr);
}

}  // namespace flicexport
