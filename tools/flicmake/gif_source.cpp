// The GIF is read whole by giflib (still compressed per image); pictures are composited one at a time.
// Transparent pixels that nothing covers show black, the colour around the animation on the screen.
#include "tools/flicmake/gif_source.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "tools/flicmake/error.h"

namespace flicmake {
namespace {

constexpr std::uint32_t kBrowserDelayMs = 100;  // what browsers show for a delay of 0 or 1 hundredths

// giflib returns null for a code it has no text for, so the number is shown instead.
std::string GifError(int code) {
  const char* text = GifErrorString(code);
  return text != nullptr ? text : "GIF error " + std::to_string(code);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

class GifSource : public FrameSource {
 public:
  GifSource(std::string path, std::unique_ptr<GifFileType, GifCloser> gif)
      : path_(std::move(path)), gif_(std::move(gif)) {
    Rewind();
  }
  std::uint32_t Width() const override { return static_cast<std::uint32_t>(gif_->SWidth); }
  std::uint32_t Height() const override { return static_cast<std::uint32_t>(gif_->SHeight); }
  std::size_t Count() const override { return static_cast<std::size_t>(gif_->ImageCount); }

  std::uint64_t DelayUs(std::size_t i) const override {
    GraphicsControlBlock control;
    const bool given = DGifSavedExtensionToGCB(gif_.get(), static_cast<int>(i), &control) == GIF_OK;
    return 1000 * (!given || control.DelayTime <= 1 ? kBrowserDelayMs
                                                    : static_cast<std::uint64_t>(control.DelayTime) * 10);
  }

  // The canvas is made at the first picture, so a screen too large to show (which flicmake refuses
  // before it reads a picture) takes no memory.
  void Rewind() override {
    canvas_.clear();
    next_ = 0;
    pendingDisposal_ = DISPOSAL_UNSPECIFIED;
  }

  void Next(Rgb& rgb) override {
    if (next_ == 0) canvas_.assign(static_cast<std::size_t>(Width()) * Height() * 3, 0);
    Dispose();
    const SavedImage& image = gif_->SavedImages[next_];
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    DGifSavedExtensionToGCB(gif_.get(), static_cast<int>(next_), &control);
    pendingDisposal_ = control.DisposalMode;
    pendingRect_ = image.ImageDesc;
    if (pendingDisposal_ == DISPOSE_PREVIOUS) saved_ = canvas_;
    Draw(image, control.TransparentColor);
    ++next_;
    rgb = canvas_;
  }

 private:
  // The previous image's disposal, done before the next image is drawn.
  void Dispose() {
    if (pendingDisposal_ == DISPOSE_BACKGROUND) {
      // Cleared pixels turn black; the background colour named in the GIF is not used.
      ForEachPixel(pendingRect_, [&](std::size_t at, std::size_t) { std::memset(&canvas_[at], 0, 3); });
    } else if (pendingDisposal_ == DISPOSE_PREVIOUS) {
      canvas_ = saved_;
    }
  }

  // Calls f(canvas byte offset, index into the image's raster) for the image's pixels on the screen.
  template <typename F>
  void ForEachPixel(const GifImageDesc& d, F f) const {
    // Only the loop bounds are clipped; the raster index still steps by the image's full width.
    // With a screen 100 wide and an image at Left 90 of Width 20, x runs from 90 to 99 and the
    // second row starts at raster index 20.
    const long right = std::min<long>(static_cast<long>(d.Left) + d.Width, Width());
    const long bottom = std::min<long>(static_cast<long>(d.Top) + d.Height, Height());
    for (long y = std::max(0, d.Top); y < bottom; ++y) {
      for (long x = std::max(0, d.Left); x < right; ++x) {
        f((static_cast<std::size_t>(y) * Width() + static_cast<std::size_t>(x)) * 3,
          static_cast<std::size_t>(y - d.Top) * static_cast<std::size_t>(d.Width) +
              static_cast<std::size_t>(x - d.Left));
      }
    }
  }

  void Draw(const SavedImage& image, int transparent) {
    // An image's own colour table takes precedence over the one shared by the whole file.
    const ColorMapObject* map =
        image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif_->SColorMap;
    // next_ is advanced only after drawing, so adding 1 gives the image's number counted from 1.
    if (map == nullptr) throw Error(path_ + ": image " + std::to_string(next_ + 1) + " has no colour table");
    if (image.RasterBits == nullptr) return;
    ForEachPixel(image.ImageDesc, [&](std::size_t at, std::size_t source) {
      const int index = image.RasterBits[source];
      // Skipping the pixel leaves the earlier picture visible. NO_TRANSPARENT_COLOR is -1, which
      // no raster index equals.
      if (index == transparent) return;
      // An index past the colour table shows black, as browsers show it.
      const GifColorType c = index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
      canvas_[at] = c.Red;
      canvas_[at + 1] = c.Green;
      canvas_[at + 2] = c.Blue;
    });
  }

  std::string path_;
  std::unique_ptr<GifFileType, GifCloser> gif_;
  Rgb canvas_;
  Rgb saved_;
  std::size_t next_ = 0;
  int pendingDisposal_ = DISPOSAL_UNSPECIFIED;
  // Area of the image drawn last, which Dispose clears for DISPOSE_BACKGROUND.
  GifImageDesc pendingRect_{};
};

// The most pixels `bytes` bytes of image data can give: every LZW code is at least 3 bits long and
// gives at most 4,096 pixels.
std::uint64_t MostPixelsOf(std::uint64_t bytes) { return bytes * 8 / 3 * 4096; }

// Walks the file's records without decoding them: an image that claims more pixels than its data
// can give is refused before giflib reserves memory for all of them. Anything else wrong is left
// to the read proper, which says what.
void CheckImageClaims(const std::string& path) {
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(path.c_str(), &error));
  if (!gif) return;
  GifByteType* block = nullptr;
  for (int image = 1;;) {
    GifRecordType type = TERMINATE_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &type) != GIF_OK || type == TERMINATE_RECORD_TYPE) return;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) return;
      while (block != nullptr) {
        if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) return;
      }
    } else if (type == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif.get()) != GIF_OK) return;
      const GifImageDesc& d = gif->Image;
      const std::uint64_t claimed =
          static_cast<std::uint64_t>(d.Width) * static_cast<std::uint64_t>(d.Height);
      // A file that ends inside the image's data holds the blocks before its end and part of one
      // more, of at most 255 bytes.
      std::uint64_t bytes = 0;
      int codeSize = 0;
      bool whole = DGifGetCode(gif.get(), &codeSize, &block) == GIF_OK;
      while (whole && block != nullptr) {
        bytes += block[0];
        whole = DGifGetCodeNext(gif.get(), &block) == GIF_OK;
      }
      if (!whole) bytes += 255;
      if (claimed > MostPixelsOf(bytes)) {
        throw Error(path + ": broken GIF: image " + std::to_string(image) + " claims " +
                    std::to_string(d.Width) + "x" + std::to_string(d.Height) +
                    " pixels, more than its data holds");
      }
      if (!whole) return;
      ++image;
    }
  }
}

}  // namespace

bool IsGifFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[6] = {};
  in.read(magic, sizeof magic);
  // A file that cannot be opened or is shorter than six bytes leaves the stream failed, so the
  // answer is false.
  return in && (std::memcmp(magic, "GIF87a", 6) == 0 || std::memcmp(magic, "GIF89a", 6) == 0);
}

std::unique_ptr<FrameSource> OpenGif(const std::string& path) {
  CheckImageClaims(path);
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(path.c_str(), &error));
  if (!gif) throw Error(path + ": " + GifError(error));
  if (DGifSlurp(gif.get()) != GIF_OK) throw Error(path + ": broken GIF: " + GifError(gif->Error));
  if (gif->ImageCount < 1) throw Error(path + ": the GIF holds no image");
  if (gif->SWidth < 1 || gif->SHeight < 1 || gif->SWidth > 65535 || gif->SHeight > 65535)
    throw Error(path + ": broken GIF: a screen of " + std::to_string(gif->SWidth) + "x" +
                std::to_string(gif->SHeight));
  return std::make_unique<GifSource>(path, std::move(gif));
}

}  // namespace flicmake
