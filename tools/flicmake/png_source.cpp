// libpng reports errors by a jump back to the reading function, so that function holds no object that
// needs destroying between the jump's set-up and the end of the read.
#include "tools/flicmake/png_source.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "tools/flicmake/error.h"

namespace flicmake {
namespace {

struct ReadState {
  char message[200] = "not a PNG file";
};

void OnError(png_structp png, png_const_charp message) {
  auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}  // warnings (colour profiles and the like) change nothing

// Alpha over black, rounded.
std::uint8_t OverBlack(std::uint8_t c, std::uint8_t alpha) {
  return static_cast<std::uint8_t>((c * alpha + 127) / 255);
}

// The image's size, and its RGBA rows in `rgba` when it is no larger than any depth shows; false with
// `state.message` on failure.
bool Decode(std::FILE* file, ReadState& state, std::uint32_t& width, std::uint32_t& height,
            std::vector<std::uint8_t>& rgba, std::vector<png_bytep>& rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool ok = info != nullptr;
  if (ok && setjmp(png_jmpbuf(png)) != 0) ok = false;
  if (ok) {
    png_init_io(png, file);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
  }
  // A picture larger than any depth shows is not decoded; its size alone makes the error.
  if (ok && width <= kLargestWidth && height <= kLargestHeight) {
    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, a transparent colour to alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    rows.resize(height);
    for (std::uint32_t y = 0; y < height; ++y)
      rows[y] = rgba.data() + static_cast<std::size_t>(y) * width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

class PngSource : public FrameSource {
 public:
  PngSource(std::vector<std::string> paths, std::uint32_t width, std::uint32_t height, Rgb first)
      : paths_(std::move(paths)), width_(width), height_(height), first_(std::move(first)) {}
  std::uint32_t Width() const override { return width_; }
  std::uint32_t Height() const override { return height_; }
  std::size_t Count() const override { return paths_.size(); }
  std::uint64_t DelayUs(std::size_t) const override { return 0; }
  void Rewind() override { next_ = 0; }

  void Next(Rgb& rgb) override {
    const std::string& path = paths_[next_];
    if (next_++ == 0) {
      rgb = first_;
      return;
    }
    std::uint32_t width = 0, height = 0;
    ReadPng(path, width, height, rgb);
    if (width != width_ || height != height_) {
      throw Error(path + ": " + std::to_string(width) + "x" + std::to_string(height) + " differs from the " +
                  std::to_string(width_) + "x" + std::to_string(height_) + " of the first frame");
    }
  }

 private:
  std::vector<std::string> paths_;
  std::uint32_t width_;
  std::uint32_t height_;
  Rgb first_;  // read once to learn the size, kept for the first pass
  std::size_t next_ = 0;
};

}  // namespace

bool IsPngFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::uint8_t magic[8] = {};
  in.read(reinterpret_cast<char*>(magic), sizeof magic);
  return in && png_sig_cmp(magic, 0, sizeof magic) == 0;
}

bool IsAnimatedPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(8);
  std::uint8_t chunk[8];
  while (in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
    if (std::memcmp(chunk + 4, "acTL", 4) == 0) return true;
    if (std::memcmp(chunk + 4, "IDAT", 4) == 0) return false;
    const std::uint32_t length = png_get_uint_32(chunk);
    in.seekg(static_cast<std::streamoff>(length) + 4, std::ios::cur);  // the data and its check value
  }
  return false;
}

void ReadPng(const std::string& path, std::uint32_t& width, std::uint32_t& height, Rgb& rgb) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) throw Error(path + ": " + std::strerror(errno));
  ReadState state;
  std::vector<std::uint8_t> rgba;
  std::vector<png_bytep> rows;
  const bool ok = Decode(file, state, width, height, rgba, rows);
  std::fclose(file);
  if (!ok) throw Error(path + ": broken PNG: " + state.message);
  rgb.assign(rgba.size() / 4 * 3, 0);
  for (std::size_t i = 0, o = 0; i < rgba.size(); i += 4, o += 3) {
    const std::uint8_t alpha = rgba[i + 3];
    if (alpha == 255) {
      std::memcpy(&rgb[o], &rgba[i], 3);
    } else {
      for (int c = 0; c < 3; ++c) rgb[o + c] = OverBlack(rgba[i + c], alpha);
    }
  }
}

std::unique_ptr<FrameSource> OpenPngs(std::vector<std::string> paths) {
  std::uint32_t width = 0, height = 0;
  Rgb first;
  ReadPng(paths.front(), width, height, first);
  return std::make_unique<PngSource>(std::move(paths), width, height, std::move(first));
}

}  // namespace flicmake
