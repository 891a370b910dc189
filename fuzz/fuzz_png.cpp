// The libFuzzer target of flicmake's PNG reader: the input is a PNG file, read as flicmake reads
// each PNG frame. A broken file must end in flicmake's Error; a decoded picture has the size the
// file gives, and none larger than any depth shows is decoded. The sanitizers judge the buffers.
#include <cstdint>

#include "fuzz/process_file.h"
#include "tools/flicmake/error.h"
#include "tools/flicmake/png_source.h"
#include "tools/flicwriter/flic_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const robustness::ProcessFile input(".png");
  flicwriter::WriteFile(input.path, flicwriter::Bytes(data, data + size));
  try {
    if (!flicmake::IsPngFile(input.path)) return 0;
    std::uint32_t width = 0, height = 0;
    flicmake::Rgb rgb;
    flicmake::ReadPng(input.path, width, height, rgb);
    const bool shown = width <= flicmake::kLargestWidth && height <= flicmake::kLargestHeight;
    if (rgb.size() != (shown ? std::size_t{width} * height * 3 : 0)) __builtin_trap();
  } catch (const flicmake::Error&) {
  }
  return 0;
}
