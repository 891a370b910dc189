// Build step of the DOS programs: puts an MZ header in front of a flat image. The image's first
// 20 bytes (placed by the linker script) give its file length, its memory end, the real-mode
// stack's bottom and top and the entry offset; the header declares exactly that load module, so
// bytes appended to the executable later are never loaded.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Syntax: mz_header image-file exe-file\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) return Fail("cannot open", argv[1]);
  const std::vector<std::uint8_t> image{std::istreambuf_iterator<char>(in), {}};
  if (image.size() < 20) return Fail("too short for an image", argv[1]);
  const std::uint32_t imageEnd = Read32(image, 0);
  const std::uint32_t memoryEnd = Read32(image, 4);
  const std::uint32_t stackBottom = Read32(image, 8);
  const std::uint32_t stackTop = Read32(image, 12);
  const std::uint32_t entry = Read32(image, 16);
  if (imageEnd != image.size()) return Fail("file length differs from the image's own", argv[1]);
  if (memoryEnd < imageEnd || stackBottom % 16 != 0 || stackTop <= stackBottom ||
      stackTop - stackBottom > 0xFFFF || stackBottom > memoryEnd || entry > 0xFFFF) {
    return Fail("inconsistent image layout", argv[1]);
  }
  constexpr std::uint32_t kHeaderBytes = 32;
  const std::uint32_t fileBytes = kHeaderBytes + imageEnd;
  const std::uint32_t extraParagraphs = (memoryEnd - imageEnd + 15) / 16;
  if (fileBytes > 0x7FFFF || extraParagraphs > 0xFFFF) return Fail("image too large for DOS", argv[1]);

  std::vector<std::uint8_t> header(kHeaderBytes, 0);
  header[0] = 'M';
  header[1] = 'Z';
  Put16(header, 0x02, fileBytes % 512);          // bytes in the last page
  Put16(header, 0x04, (fileBytes + 511) / 512);  // pages
  Put16(header, 0x06, 0);                        // relocations
  Put16(header, 0x08, kHeaderBytes / 16);        // header paragraphs
  Put16(header, 0x0A, extraParagraphs);          // minimum and maximum memory behind the image
  Put16(header, 0x0C, extraParagraphs);
  Put16(header, 0x0E, stackBottom / 16);  // SS, relative to the load segment
  Put16(header, 0x10, stackTop - stackBottom);
  Put16(header, 0x14, entry);  // IP; CS = load segment
  Put16(header, 0x16, 0);
  Put16(header, 0x18, 0x1C);  // relocation table offset

  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
  out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  if (!out) return Fail("cannot write", argv[2]);
  return 0;
}
