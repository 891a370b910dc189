// A DOS program whose image holds data that works the real-mode unpacker hard: noise it must take
// byte by byte, a long run of zeros, runs at the length code's boundaries and a copy of the noise
// more than 32 KiB back. The same function that filled the image at compile time fills a buffer
// at run time from a seed the compiler cannot see; the program ends with 0 when both agree.
#include <cstring>

#include "platform/dos/runtime/real_mode.h"
#include "platform/dos/runtime/start.h"

namespace {

struct Pattern {
  std::uint8_t noise[8192];
  std::uint8_t zeros[24000];
  std::uint8_t runs[4000];
  std::uint8_t noiseAgain[8192];
};

// Fills `p` in place: the run-time copy is too large for the stack.
constexpr void FillPattern(std::uint32_t seed, Pattern& p) {
  for (std::uint8_t& byte : p.noise) {
    seed = seed * 1103515245 + 12345;
    byte = static_cast<std::uint8_t>(seed >> 16);
  }
  for (std::uint8_t& byte : p.zeros) byte = 0;
  p.zeros[sizeof p.zeros - 1] = 1;  // not all zero, so that the array stays in the image
  std::size_t at = 0;
  std::uint8_t value = 0x11;
  constexpr std::uint16_t kRuns[] = {2, 3, 4, 5, 8, 9, 16, 17, 255, 256, 257, 1023, 1024, 1025};
  for (const std::uint16_t run : kRuns) {
    for (std::size_t i = 0; i < run && at < sizeof p.runs; ++i) p.runs[at++] = value;
    value = static_cast<std::uint8_t>(value + 0x35);
  }
  while (at < sizeof p.runs) p.runs[at++] = 0;
  for (std::size_t i = 0; i < sizeof p.noiseAgain; ++i) p.noiseAgain[i] = p.noise[i];
  p.noiseAgain[sizeof p.noiseAgain / 2] ^= 0xFF;  // two copies instead of one
}

constexpr Pattern MakePattern(std::uint32_t seed) {
  Pattern p{};
  FillPattern(seed, p);
  return p;
}

constexpr std::uint32_t kSeed = 0x2024;
constexpr Pattern kPacked = MakePattern(kSeed);
Pattern expected;
volatile std::uint32_t seed = kSeed;

void Say(const char* line) {
  dos::RealRegs regs;
  regs.eax = 0x0900;
  regs.ds = dos::SegmentOf(line);
  regs.edx = dos::OffsetOf(line);
  dos::Dos(regs);
}

}  // namespace

int DosMain() {
  FillPattern(seed, expected);
  if (std::memcmp(&expected, &kPacked, sizeof expected) != 0) {
    Say("unpacked image differs\r\n$");
    return 1;
  }
  Say("unpacked image intact\r\n$");
  return 0;
}
