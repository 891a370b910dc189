// Build step of the DOS programs: packs a flat image behind the real-mode unpacker and puts an MZ
// header in front. The image's first 20 bytes (placed by the linker script) give its file length,
// its memory end, the real-mode stack's bottom and top and the entry offset; the header declares
// exactly the packed load module, so bytes appended to the executable later are never loaded.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "platform/dos/pack/packed_module.h"

namespace {

std::uint32_t Read32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

int Fail(const char* what, const char* file) {
  std::fprintf(stderr, "Error: %s: %s\n", file, what);
  return 1;
}

std::vector<std::uint8_t> ReadFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "Syntax: mz_header unpacker-file image-file exe-file\n");
    return 2;
  }
  const std::vector<std::uint8_t> unpacker = ReadFile(argv[1]);
  if (unpacker.empty()) return Fail("cannot read", argv[1]);
  const std::vector<std::uint8_t> image = ReadFile(argv[2]);
  if (image.size() < 20) return Fail("too short for an image", argv[2]);
  const dospack::ImageLayout layout{Read32(image, 0), Read32(image, 4), Read32(image, 8), Read32(image, 12),
                                    Read32(image, 16)};
  if (layout.imageEnd != image.size()) return Fail("file length differs from the image's own", argv[2]);
  if (layout.memoryEnd < layout.imageEnd || layout.stackBottom % 16 != 0 ||
      layout.stackTop <= layout.stackBottom || layout.stackTop - layout.stackBottom > 0xFFFF ||
      layout.stackBottom > layout.memoryEnd || layout.entry > 0xFFFF) {
    return Fail("inconsistent image layout", argv[2]);
  }
  const auto packed = dospack::PackModule(image, layout, unpacker);
  if (const auto* error = std::get_if<std::string>(&packed)) return Fail(error->c_str(), argv[2]);
  const dospack::PackedModule& module = std::get<dospack::PackedModule>(packed);
  constexpr std::uint32_t kHeaderBytes = 32;
  const std::uint32_t fileBytes = kHeaderBytes + static_cast<std::uint32_t>(module.bytes.size());
  if (module.extraParagraphs > 0xFFFF) return Fail("image too large for DOS", argv[2]);

  std::vector<std::uint8_t> header(kHeaderBytes, 0);
  header[0] = 'M';
  header[1] = 'Z';
  Put16(header, 0x02, fileBytes % 512);          // bytes in the last page
  Put16(header, 0x04, (fileBytes + 511) / 512);  // pages
  Put16(header, 0x06, 0);                        // relocations
  Put16(header, 0x08, kHeaderBytes / 16);        // header paragraphs
  Put16(header, 0x0A, module.extraParagraphs);   // minimum and maximum memory behind the module
  Put16(header, 0x0C, module.extraParagraphs);
  Put16(header, 0x0E, layout.stackBottom / 16);  // SS, relative to the load segment
  Put16(header, 0x10, layout.stackTop - layout.stackBottom);
  Put16(header, 0x14, 0);  // IP: the unpacker; CS = load segment
  Put16(header, 0x16, 0);
  Put16(header, 0x18, 0x1C);  // relocation table offset

  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
  out.write(reinterpret_cast<const char*>(module.bytes.data()),
            static_cast<std::streamsize>(module.bytes.size()));
  if (!out) return Fail("cannot write", argv[3]);
  return 0;
}
