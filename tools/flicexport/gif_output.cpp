// GIF through giflib: every picture as the viewer shows it. 8-bit animations keep their indices and
// each frame's palette (the DAC's 6 bits expanded as the screen shows them): the first palette is
// the global colour table, a frame whose palette differs carries its own. Deeper animations are
// quantized as flicmake quantizes. A frame is coded as the rectangle that changed, unchanged pixels
// in it transparent; each delay is in hundredths, the remainder carried.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

#include "machine/video/pixel_formats.h"
#include "tools/flicexport/animation_output.h"
#include "tools/flicmake/indexed_colours.h"
#include "tools/outputs/error.h"

namespace flicexport {
namespace {

// Browsers show delays of 0 and 1 hundredths as 100 ms: shorter frames are merged into the next.
constexpr std::uint64_t kShortestMs = 20;

using Bytes = std::vector<std::uint8_t>;

struct Picture {
  Bytes indices;  // width * height
  Bytes palette;  // 768 bytes, 8 bits each
};

class GifFile {
 public:
  GifFile(const std::string& path, std::uint16_t width, std::uint16_t height)
      : path_(path), width_(width), height_(height) {
    int error = 0;
    gif_ = EGifOpenFileName(path.c_str(), false, &error);
    if (gif_ == nullptr) throw outputs::Error(path + ": " + GifErrorString(error));
    EGifSetGifVersion(gif_, true);
  }
  ~GifFile() {
    if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
  }

  // `picture` is shown from `startMs` to `endMs`.
  void Put(const Picture& picture, std::uint64_t startMs, std::uint64_t endMs) {
    const bool first = !global_;
    if (first) {
      global_ = picture.palette;
      ColorMapObject* map = Map(picture.palette);
      const bool ok = EGifPutScreenDesc(gif_, width_, height_, 8, 0, map) == GIF_OK && PutLoop();
      GifFreeMapObject(map);
      if (!ok) Fail();
    }
    // The rectangle whose colours changed, and an index that none of its changed pixels takes, to
    // code its unchanged pixels as transparent: long runs of one index, which LZW packs tightly.
    int left = 0, top = 0, right = width_ - 1, bottom = height_ - 1;
    int transparent = NO_TRANSPARENT_COLOR;
    if (!first) {
      // Which pixels show another colour: with the palette unchanged, those of another index.
      const bool samePalette = picture.palette == previous_.palette;
      changed_.resize(picture.indices.size());
      const std::uint8_t* now = picture.indices.data();
      const std::uint8_t* before = previous_.indices.data();
      if (samePalette) {
        for (std::size_t at = 0; at < changed_.size(); ++at) changed_[at] = now[at] != before[at];
      } else {
        for (std::size_t at = 0; at < changed_.size(); ++at)
          changed_[at] =
              std::memcmp(&picture.palette[3 * now[at]], &previous_.palette[3 * before[at]], 3) != 0;
      }
      left = width_, top = height_, right = -1, bottom = -1;
      for (int y = 0; y < height_; ++y) {
        const std::uint8_t* row = &changed_[static_cast<std::size_t>(y) * width_];
        const std::uint8_t* firstChanged = std::find(row, row + width_, 1);
        if (firstChanged == row + width_) continue;
        const std::uint8_t* lastChanged =
            std::find(std::reverse_iterator(row + width_), std::reverse_iterator(row), 1).base() - 1;
        left = std::min(left, static_cast<int>(firstChanged - row));
        right = std::max(right, static_cast<int>(lastChanged - row));
        top = std::min(top, y);
        bottom = y;
      }
      if (right < 0) left = right = top = bottom = 0;  // nothing changed: one pixel, as it was
      bool used[256] = {};
      for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
          const std::size_t at = static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x);
          if (changed_[at]) used[picture.indices[at]] = true;
        }
      for (int i = 0; i < 256 && transparent == NO_TRANSPARENT_COLOR; ++i)
        if (!used[i]) transparent = i;
    }
    const int hundredths = static_cast<int>((endMs + 5) / 10 - (startMs + 5) / 10);
    GraphicsControlBlock control{DISPOSE_DO_NOT, false, hundredths, transparent};
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    ColorMapObject* local = picture.palette != *global_ ? Map(picture.palette) : nullptr;
    bool ok = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK &&
              EGifPutImageDesc(gif_, left, top, right - left + 1, bottom - top + 1, false, local) == GIF_OK;
    if (local != nullptr) GifFreeMapObject(local);
    Bytes row(static_cast<std::size_t>(right - left + 1));
    for (int y = top; ok && y <= bottom; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(left);
      std::memcpy(row.data(), &picture.indices[at], row.size());
      if (transparent != NO_TRANSPARENT_COLOR)
        for (std::size_t x = 0; x < row.size(); ++x)
          if (!changed_[at + x]) row[x] = static_cast<std::uint8_t>(transparent);
      ok = EGifPutLine(gif_, row.data(), static_cast<int>(row.size())) == GIF_OK;
    }
    if (!ok) Fail();
    previous_ = picture;
  }

  void Close() {
    int error = 0;
    const int status = EGifCloseFile(gif_, &error);
    gif_ = nullptr;
    if (status != GIF_OK) throw outputs::Error(path_ + ": " + GifErrorString(error));
  }

 private:
  static ColorMapObject* Map(const Bytes& palette) {
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
    return GifMakeMapObject(256, colours);
  }

  // Looping forever, as the viewer loops.
  bool PutLoop() {
    static const GifByteType kName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kForever[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif_, sizeof kName, kName) == GIF_OK &&
           EGifPutExtensionBlock(gif_, sizeof kForever, kForever) == GIF_OK &&
           EGifPutExtensionTrailer(gif_) == GIF_OK;
  }

  [[noreturn]] void Fail() { throw outputs::Error(path_ + ": " + GifErrorString(gif_->Error)); }

  std::string path_;
  std::uint16_t width_, height_;
  GifFileType* gif_ = nullptr;
  std::optional<Bytes> global_;
  Picture previous_;
  Bytes changed_;  // 1 where a pixel shows another colour than before (unchanged ones go transparent)
};

// Frames are held until the next one differs; one shorter than kShortestMs takes the next picture.
class Merger {
 public:
  Merger(GifFile& file, const std::function<void(const std::string&)>& note) : file_(file), note_(note) {}
  void Add(Picture picture, std::uint64_t startMs) {
    if (held_ && picture.indices == held_->indices && picture.palette == held_->palette) return;
    if (held_ && startMs - heldStart_ >= kShortestMs) {
      file_.Put(*held_, heldStart_, startMs);
      heldStart_ = startMs;
    } else if (held_ && !merged_) {
      merged_ = true;
      note_("flicexport: frames shorter than 20 ms are merged (browsers show shorter GIF delays as 100 ms)");
    }
    if (!held_) heldStart_ = startMs;
    held_ = std::move(picture);
  }
  void Finish(std::uint64_t endMs) {
    if (held_) file_.Put(*held_, heldStart_, std::max(endMs, heldStart_ + kShortestMs));
  }

 private:
  GifFile& file_;
  const std::function<void(const std::string&)>& note_;
  std::optional<Picture> held_;
  std::uint64_t heldStart_ = 0;
  bool merged_ = false;
};

}  // namespace

void WriteGif(const PlayPass& pass, std::uint16_t width, std::uint16_t height, std::uint16_t depth,
              const std::string& path, const std::function<void(const std::string&)>& note) {
  std::optional<flicmake::IndexedColours> colours;
  if (depth != 8) {
    note("flicexport: the " + std::to_string(depth) + "-bit animation is quantized to 256 colours for GIF");
    const flicmake::IndexedColours::Pass rgbPass =
        [&](const std::function<void(const flicmake::Rgb&)>& take) {
          pass([&](const TimedFrame& f) { take(f.shown.RgbBytes(false)); });
        };
    colours.emplace(width, height, rgbPass, false, [](std::size_t) {});
  }
  GifFile file(path, width, height);
  Merger merger(file, note);
  const std::uint64_t endMs = pass([&](const TimedFrame& f) {
    Picture picture;
    if (colours) {
      picture.indices = colours->Index(f.shown.RgbBytes(false)).pixels;
      picture.palette = colours->Palette();
    } else {
      picture.indices = f.shown.NativeBytes(false);
      for (int i = 0; i < 768; ++i) picture.palette.push_back(machine::Expand6(f.shown.dac[i]));
    }
    picture.palette.resize(768, 0);
    merger.Add(std::move(picture), f.startMs);
  });
  merger.Finish(endMs);
  file.Close();
}

}  // namespace flicexport
