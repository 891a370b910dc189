/*
 * Turns pixel data held in memory into GIF and PNG files on disk. The GIF path converts palettes
 * to giflib colour maps, then writes the screen and, for each image, a control block, a descriptor
 * and the rows in file order. The PNG path picks colour type and row size from tables indexed by
 * the kind. Both formats are written as a stream, so the library calls must keep their order, and
 * both paths report failure by throwing std::runtime_error.
 */
#include "tests/flicmake/test_images.h"

#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <stdexcept>

namespace flicmaketest {
namespace {

// The caller owns the result and frees it with GifFreeMapObject. giflib returns null unless the
// number of entries is a power of two.
ColorMapObject* MakeMap(const Bytes& rgb) {
  const int count = static_cast<int>(rgb.size() / 3);
  std::vector<GifColorType> colours(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) colours[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
  return GifMakeMapObject(count, colours.data());
}

// Interlaced GIF rows come in four passes: every 8th row from 0, every 8th from 4, every 4th from 2,
// every 2nd from 1.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
  // For a height of 9 the passes give 0 8, then 4, then 2 6, then 1 3 5 7.
  for (int pass = 0; pass < 4; ++pass)
    for (int y = starts[pass]; y < height; y += steps[pass]) rows.push_back(y);
  return rows;
}

}  // namespace

void WriteGif(const std::string& path, const Gif& gif) {
  int error = 0;
  GifFileType* file = EGifOpenFileName(path.c_str(), false, &error);
  if (file == nullptr) throw std::runtime_error("cannot create " + path);
  // The version signature goes out with the screen descriptor, so it has to be chosen before that
  // call.
  EGifSetGifVersion(file, true);
  ColorMapObject* global = gif.globalPalette ? MakeMap(*gif.globalPalette) : nullptr;
  bool ok = EGifPutScreenDesc(file, gif.width, gif.height, 8, 0, global) == GIF_OK;
  for (const GifImage& image : gif.images) {
    GraphicsControlBlock control{image.disposal, false, image.delayCs, image.transparent};
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    // Once a step fails, ok stays false and later writes are skipped, but the loop runs on so that
    // each local map is still freed.
    ok = ok && EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK;
    ColorMapObject* local = image.localPalette ? MakeMap(*image.localPalette) : nullptr;
    ok = ok && EGifPutImageDesc(file, image.left, image.top, image.width, image.height, image.interlaced,
                                local) == GIF_OK;
    for (int y : RowOrder(image.height, image.interlaced)) {
      // giflib writes lines in the order they arrive, so y picks the source row for the next line
      // of the file.
      auto* row = const_cast<GifPixelType*>(image.indices.data() + static_cast<std::size_t>(y) * image.width);
      ok = ok && EGifPutLine(file, row, image.width) == GIF_OK;
    }
    if (local != nullptr) GifFreeMapObject(local);
  }
  if (EGifCloseFile(file, &error) != GIF_OK) ok = false;
  if (global != nullptr) GifFreeMapObject(global);
  if (!ok) throw std::runtime_error("giflib could not write " + path);
}

void WritePng(const std::string& path, int width, int height, PngKind kind, const Bytes& samples,
              const Bytes& palette) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) throw std::runtime_error("cannot create " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // No error handlers were passed above, so a libpng error jumps back here, where both structs and
  // the file are released before the throw.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    throw std::runtime_error("libpng could not write " + path);
  }
  png_init_io(png, out);
  const int types[] = {PNG_COLOR_TYPE_RGB,        PNG_COLOR_TYPE_RGBA,    PNG_COLOR_TYPE_GRAY,
                       PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_PALETTE, PNG_COLOR_TYPE_RGB};
  // These are bytes per pixel: kRgb16 has three samples of two bytes, which makes 6. Both tables
  // must follow the order of PngKind.
  const int channels[] = {3, 4, 1, 2, 1, 6};
  const int kindIndex = static_cast<int>(kind);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
               kind == PngKind::kRgb16 ? 16 : 8, types[kindIndex], PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> entries;
  for (std::size_t i = 0; i + 2 < palette.size(); i += 3)
    entries.push_back({palette[i], palette[i + 1], palette[i + 2]});
  if (kind == PngKind::kPalette) png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
  png_write_info(png, info);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * channels[kindIndex];
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(samples.data() + static_cast<std::size_t>(y) * rowBytes));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(out);
}

}  // namespace flicmaketest
