// The delays come from the demuxer without decoding; the pictures from the animation decoder, whose
// premultiplied RGB is the picture over black.
#include "tools/flicmake/webp_source.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "tools/flicmake/error.h"

namespace flicmake {
namespace {

// Lets the unique_ptr free the decoder through libwebp, also when the constructor throws after
// creating it.
struct DecoderCloser {
  void operator()(WebPAnimDecoder* d) const { WebPAnimDecoderDelete(d); }
};

class WebpSource : public FrameSource {
 public:
  WebpSource(std::string path, std::vector<std::uint8_t> bytes)
      : path_(std::move(path)), bytes_(std::move(bytes)) {
    // The decoder keeps pointing into these bytes instead of copying them, so bytes_ must stay
    // unchanged while it lives. Being declared before decoder_, it is destroyed after it.
    WebPData data{bytes_.data(), bytes_.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_rgbA;
    decoder_.reset(WebPAnimDecoderNew(&data, &options));
    WebPAnimInfo info;
    if (!decoder_ || !WebPAnimDecoderGetInfo(decoder_.get(), &info) || info.frame_count == 0)
      throw Error(path_ + ": broken WebP file");
    width_ = info.canvas_width;
    height_ = info.canvas_height;
    const WebPDemuxer* demux = WebPAnimDecoderGetDemuxer(decoder_.get());
    WebPIterator frame;
    // The demuxer counts frames from 1, and 0 would ask for the last one. A frame it can't deliver
    // ends the loop early, which the count check below turns into an error.
    for (std::uint32_t i = 1; i <= info.frame_count && WebPDemuxGetFrame(demux, static_cast<int>(i), &frame);
         ++i) {
      delaysMs_.push_back(static_cast<std::uint32_t>(frame.duration));
      WebPDemuxReleaseIterator(&frame);
    }
    if (delaysMs_.size() != info.frame_count) throw Error(path_ + ": broken WebP file");
  }
  std::uint32_t Width() const override { return width_; }
  std::uint32_t Height() const override { return height_; }
  std::size_t Count() const override { return delaysMs_.size(); }
  std::uint64_t DelayUs(std::size_t i) const override { return std::uint64_t{delaysMs_[i]} * 1000; }
  bool MillisecondTiming() const override { return true; }
  void Rewind() override { WebPAnimDecoderReset(decoder_.get()); }

  void Next(Rgb& rgb) override {
    std::uint8_t* rgba = nullptr;
    int timestamp = 0;
    // The canvas belongs to the decoder and holds only until its next call, so the pixels are
    // copied out. The timestamp goes unused, as the delays are already known.
    if (!WebPAnimDecoderGetNext(decoder_.get(), &rgba, &timestamp))
      throw Error(path_ + ": broken WebP frame");
    rgb.resize(static_cast<std::size_t>(width_) * height_ * 3);
    // Drops each fourth byte, the alpha: pixel 2 moves from bytes 8-10 to bytes 6-8.
    for (std::size_t i = 0, o = 0; o < rgb.size(); i += 4, o += 3) std::memcpy(&rgb[o], &rgba[i], 3);
  }

 private:
  std::string path_;
  std::vector<std::uint8_t> bytes_;
  std::unique_ptr<WebPAnimDecoder, DecoderCloser> decoder_;
  std::uint32_t width_ = 0, height_ = 0;
  std::vector<std::uint32_t> delaysMs_;
};

}  // namespace

bool IsWebpFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[12] = {};
  in.read(head, sizeof head);
  // A file shorter than 12 bytes fails the read and so is no WebP. Bytes 4 to 7, the RIFF size,
  // are not looked at.
  return in && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WEBP", 4) == 0;
}

std::unique_ptr<FrameSource> OpenWebp(const std::string& path) {
  // Opened at its end so that tellg gives the size. A failed open gives -1, taken as 0, and the
  // read below then fails on the bad stream; an empty file passes that read and is refused by the
  // constructor.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::streamoff>(0, size)));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    throw Error(path + ": cannot be read");
  return std::make_unique<WebpSource>(path, std::move(bytes));
}

}  // namespace flicmake
