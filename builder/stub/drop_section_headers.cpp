// Build step: writes a stripped 64-bit ELF executable without its section headers and the
// sections no segment loads. Running a program needs only its segments; the rest of a stripped
// file (section table, section names, compiler notes) is some 2 KB the shipped viewer need not carry.
// Usage: drop_section_headers INPUT OUTPUT
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/little_endian.h"

namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "drop_section_headers: %s\n", why.c_str());
  return 1;
}

// ELF64 header fields.
constexpr std::size_t kHeaderSize = 64;
constexpr std::size_t kProgramTable = 0x20, kSectionTable = 0x28, kProgramEntrySize = 0x36,
                      kProgramCount = 0x38, kSectionCount = 0x3C, kSectionNames = 0x3E;
// Program header fields.
constexpr std::size_t kSegmentOffset = 0x08, kSegmentFileSize = 0x20;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: drop_section_headers INPUT OUTPUT");
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) return Fail(std::string("cannot read ") + argv[1]);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < kHeaderSize || bytes[0] != 0x7F || bytes[1] != 'E' || bytes[2] != 'L' ||
      bytes[3] != 'F' || bytes[4] != 2 || bytes[5] != 1) {
    return Fail(std::string(argv[1]) + " is not a little-endian 64-bit ELF file");
  }
  const std::uint64_t table = LoadU64(bytes.data() + kProgramTable);
  const std::uint64_t entrySize = LoadU16(bytes.data() + kProgramEntrySize);
  const std::uint64_t count = LoadU16(bytes.data() + kProgramCount);
  if (entrySize < kSegmentFileSize + 8 || table > bytes.size() || count * entrySize > bytes.size() - table) {
    return Fail(std::string(argv[1]) + " has a damaged program header table");
  }
  std::uint64_t end = table + count * entrySize;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::size_t entry = table + i * entrySize;
    const std::uint64_t offset = LoadU64(bytes.data() + entry + kSegmentOffset);
    const std::uint64_t size = LoadU64(bytes.data() + entry + kSegmentFileSize);
    if (offset > bytes.size() || size > bytes.size() - offset) {
      return Fail(std::string(argv[1]) + " has a segment outside the file");
    }
    if (offset + size > end) end = offset + size;
  }
  bytes.resize(end);
  StoreU64(bytes.data() + kSectionTable, 0);
  StoreU16(bytes.data() + kSectionCount, 0);
  StoreU16(bytes.data() + kSectionNames, 0);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) return Fail(std::string("cannot write ") + argv[2]);
  return 0;
}
