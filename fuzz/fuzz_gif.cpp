// The libFuzzer target of flicmake's GIF reader: the input is a GIF file, opened and, when its
// screen is one a depth shows (flicmake refuses a larger one before it reads a picture), composited
// picture by picture as flicmake reads it, twice over (the second pass after a rewind). A broken
// file must end in flicmake's Error; the sanitizers judge the buffers.
#include <cstdint>

#include "fuzz/process_file.h"
#include "tools/flicmake/error.h"
#include "tools/flicmake/gif_source.h"
#include "tools/flicwriter/flic_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const robustness::ProcessFile input(".gif");
  flicwriter::WriteFile(input.path, flicwriter::Bytes(data, data + size));
  try {
    if (!flicmake::IsGifFile(input.path)) return 0;
    const auto source = flicmake::OpenGif(input.path);
    if (source->Width() > flicmake::kLargestWidth || source->Height() > flicmake::kLargestHeight) return 0;
    flicmake::Rgb rgb;
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t i = 0; i < source->Count(); ++i) {
        (void)source->DelayUs(i);
        source->Next(rgb);
        if (rgb.size() != std::size_t{source->Width()} * source->Height() * 3) __builtin_trap();
      }
      source->Rewind();
    }
  } catch (const flicmake::Error&) {
  }
  return 0;
}
