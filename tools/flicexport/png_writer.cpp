/*
 * Encodes 8-bit RGB rows into a PNG through libpng and turns a failure into one error string.
 * WritePng opens the file and creates the library's structs, then Encode drives the library, which
 * calls back into OnWrite and OnFlush. PngOutput reaches the callbacks as both the error pointer
 * and the I/O pointer, so the reason for a failure survives the longjmp back into Encode.
 */
#include "tools/flicexport/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/flicexport/output_file.h"

namespace flicexport {

namespace {

// What the library's callbacks share: the file, and why writing stopped.
struct PngOutput {
  std::FILE* file = nullptr;
  std::string failure;
};

// The library's messages are not printed: the reason goes into the one error line.
void OnError(png_structp png, png_const_charp message) {
  auto* output = static_cast<PngOutput*>(png_get_error_ptr(png));
  // OnWrite and OnFlush store the system's reason before calling png_error, so their generic
  // "write error" must not replace it.
  if (output->failure.empty()) output->failure = message;
  // libpng requires that an error handler does not return.
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, length, output->file) == length) return;
  output->failure = std::strerror(errno);
  png_error(png, "write error");
}

void OnFlush(png_structp png) {
  auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
  if (std::fflush(output->file) == 0) return;
  output->failure = std::strerror(errno);
  png_error(png, "write error");
}

// The library returns here through longjmp when it fails, so this frame holds nothing to clean up.
bool Encode(png_structp png, png_infop info, PngOutput& output, std::uint32_t width, std::uint32_t height,
            const std::vector<std::uint8_t>& rgb) {
  // Must come before the other library calls here, since an error in them jumps to this point.
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_write_fn(png, &output, OnWrite, OnFlush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  for (std::uint32_t y = 0; y < height; ++y) {
    // Widening y first keeps the row offset from wrapping at 32 bits for large pictures.
    png_write_row(png, const_cast<png_bytep>(rgb.data() + static_cast<std::size_t>(y) * width * 3));
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, std::uint32_t width, std::uint32_t height,
              const std::vector<std::uint8_t>& rgb, std::string& error) {
  PngOutput output;
  output.file = std::fopen(path.c_str(), "wb");
  if (output.file == nullptr) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, OnError, OnWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool ok = info != nullptr && Encode(png, info, output, width, height, rgb);
  if (info == nullptr) output.failure = "out of memory";
  png_destroy_write_struct(&png, &info);
  const std::string closeFailure = CloseOutput(output.file, path, !ok);
  // Buffered data may fail only at the close; an earlier encoding failure keeps its own reason.
  if (ok && !closeFailure.empty()) {
    output.failure = closeFailure;
    ok = false;
  }
  if (!ok) error = path + ": " + output.failure;
  return ok;
}

}  // namespace flicexport
