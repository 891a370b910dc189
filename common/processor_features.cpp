#include "common/processor_features.h"

#if defined(__x86_64__)
#include <cstdint>

namespace {

struct CpuidResult {
  std::uint32_t eax, ebx, ecx, edx;
};

CpuidResult Cpuid(std::uint32_t leaf, std::uint32_t subleaf) {
  CpuidResult r;
  asm("cpuid" : "=a"(r.eax), "=b"(r.ebx), "=c"(r.ecx), "=d"(r.edx) : "a"(leaf), "c"(subleaf));
  return r;
}

}  // namespace

bool ProcessorHasMaskedStores() {
  if (Cpuid(0, 0).eax < 7) return false;
  constexpr std::uint32_t kOsXsave = 1u << 27;  // leaf 1, ECX: XGETBV reports the saved state
  if ((Cpuid(1, 0).ecx & kOsXsave) == 0) return false;
  std::uint32_t low, high;
  asm("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  // XCR0: the SSE and AVX registers, the opmask registers and both halves of the 512-bit state.
  constexpr std::uint32_t kSavedState = 0x02 | 0x04 | 0x20 | 0x40 | 0x80;
  if ((low & kSavedState) != kSavedState) return false;
  // Leaf 7, EBX: AVX512F (16), AVX512BW (30), AVX512VL (31), BMI1 (3) and BMI2 (8).
  constexpr std::uint32_t kFeatures = 1u << 16 | 1u << 30 | 1u << 31 | 1u << 3 | 1u << 8;
  return (Cpuid(7, 0).ebx & kFeatures) == kFeatures;
}
#else
bool ProcessorHasMaskedStores() { return false; }
#endif
