#include "platform/dos/face/environment.h"

#include <cstdint>
#include <cstring>

#include "common/little_endian.h"
#include "platform/dos/runtime/real_mode.h"

namespace dos {

namespace {

constexpr std::uint32_t kEnvironmentSegment = 0x2C;
constexpr std::uint32_t kEnvironmentLimit = 32768;

const char* Environment() {
  const std::uint16_t segment = LoadU16(Psp() + kEnvironmentSegment);
  return FromLinear<const char>(static_cast<std::uint32_t>(segment) * 16);
}

// The environment is a run of strings ended by an empty one, in at most 32 KiB. (It lies below
// the image, where pointers are near 2^32: the scan counts bytes, it compares no pointers.)
// Null when no end is found.
const char* EnvironmentEnd() {
  const char* const environment = Environment();
  std::uint32_t at = 0;
  while (at < kEnvironmentLimit && environment[at] != '\0') at += std::strlen(environment + at) + 1;
  return at < kEnvironmentLimit ? environment + at + 1 : nullptr;
}

std::uint8_t DosMajor() {
  RealRegs regs;
  regs.eax = 0x3000;
  Dos(regs);
  return regs.al();
}

}  // namespace

bool FindVariable(std::string_view name, FixedString& value) {
  if (EnvironmentEnd() == nullptr) return false;
  for (const char* at = Environment(); *at != '\0'; at += std::strlen(at) + 1) {
    const std::string_view entry(at);
    if (entry.size() > name.size() && entry[name.size()] == '=' && entry.starts_with(name)) {
      value = FixedString(std::string_view(at + name.size() + 1));
      return true;
    }
  }
  return false;
}

// DOS 3 and later put a word count (1) and the path behind the final empty string.
std::string_view ProgramPath() {
  const char* end = EnvironmentEnd();
  if (end == nullptr || DosMajor() < 3 || LoadU16(reinterpret_cast<const std::uint8_t*>(end)) < 1) return {};
  return std::string_view(end + 2);
}

}  // namespace dos
