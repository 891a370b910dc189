// The load module of a packed DOS program: the real-mode unpacker, its parameter block and the
// packed image, with the memory it needs while it unpacks.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace dospack {

// The sizes and addresses the image's first 20 bytes give (placed there by runtime/dos.ld).
struct ImageLayout {
  std::uint32_t imageEnd;     // bytes of the image in the file
  std::uint32_t memoryEnd;    // end of .bss
  std::uint32_t stackBottom;  // the real-mode stack, in .bss
  std::uint32_t stackTop;
  std::uint32_t entry;
};

struct PackedModule {
  std::vector<std::uint8_t> bytes;  // a whole number of paragraphs
  std::uint32_t extraParagraphs;    // memory needed behind the load module
};

// Lays the module out from the assembled unpacker (its last 8 bytes the parameter block) and the
// image; the error names what the scheme cannot hold.
std::variant<PackedModule, std::string> PackModule(std::span<const std::uint8_t> image,
                                                   const ImageLayout& layout,
                                                   std::span<const std::uint8_t> unpacker);

}  // namespace dospack
