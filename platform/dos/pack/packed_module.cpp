// Lays out a packed DOS program's load module and checks it against the unpacker's 16-bit limits:
// one segment each for the module, its moved copy and the unpacked image.
#include "platform/dos/pack/packed_module.h"

#include "platform/dos/pack/lz_pack.h"

namespace dospack {
namespace {

// The unpacker's offsets and counts are 16-bit; the last paragraph stays free so that no address
// computed from an end wraps.
constexpr std::uint32_t kSegmentLimit = 0xFFF0;
constexpr std::size_t kParameterBytes = 8;
constexpr std::size_t kTrailerZeros = 4;

void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::string TooLarge(const char* what, std::size_t bytes) {
  return std::string(what) + " has " + std::to_string(bytes) + " bytes; the 16-bit unpacker takes at most " +
         std::to_string(kSegmentLimit);
}

}  // namespace

std::variant<PackedModule, std::string> PackModule(std::span<const std::uint8_t> image,
                                                   const ImageLayout& layout,
                                                   std::span<const std::uint8_t> unpacker) {
  if (unpacker.size() < kParameterBytes) return std::string("the unpacker has no parameter block");
  if (image.size() > kSegmentLimit) return TooLarge("the image", image.size());
  const std::vector<std::uint8_t> packed = Pack(image);
  if (Unpack(packed, image.size()) != std::vector<std::uint8_t>(image.begin(), image.end())) {
    return std::string("the packed image does not unpack to the image");
  }
  PackedModule module;
  module.bytes.assign(unpacker.begin(), unpacker.end());
  module.bytes.insert(module.bytes.end(), packed.begin(), packed.end());
  // Whole paragraphs, ending in at least four zero bytes: the bare viewer's last four bytes are
  // read as a self-viewing file's trailer, and 0 places no animation.
  module.bytes.resize((module.bytes.size() + kTrailerZeros + 15) / 16 * 16, 0);
  if (module.bytes.size() > kSegmentLimit) return TooLarge("the packed load module", module.bytes.size());
  // The stack takes interrupts while the module moves, so it lies above both the module and the
  // unpacked image; the copy goes above all the program's memory.
  if (layout.stackBottom < module.bytes.size() || layout.stackBottom < layout.imageEnd) {
    return std::string("the real-mode stack lies inside the load module");
  }
  module.extraParagraphs = (layout.memoryEnd + 15) / 16;
  const std::size_t parameters = unpacker.size() - kParameterBytes;
  Put16(module.bytes, parameters, module.extraParagraphs);
  Put16(module.bytes, parameters + 2, static_cast<std::uint32_t>(module.bytes.size()));
  Put16(module.bytes, parameters + 4, layout.imageEnd);
  Put16(module.bytes, parameters + 6, layout.entry);
  return module;
}

}  // namespace dospack
