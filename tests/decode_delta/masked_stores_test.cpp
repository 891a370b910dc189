// The byte-masked stores of short delta packets: every length a packet can have, of units of 1, 2
// and 3 bytes, literals and repeats, change exactly the packet's bytes and read none past its data
// (past its first 4 bytes).
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "common/processor_features.h"
#include "viewer/decode/delta_packets.h"

#if defined(__x86_64__)
namespace {

constexpr std::uint32_t kGuard = 64;
constexpr std::int32_t kMostUnits = 128;

// Two pages, the second unreadable: a block placed to end at the first's end faults on any read
// past it.
class GuardedPage {
 public:
  GuardedPage() : size_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
    void* m = mmap(nullptr, 2 * size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(m, MAP_FAILED);
    base_ = static_cast<std::uint8_t*>(m);
    EXPECT_EQ(mprotect(base_ + size_, size_, PROT_NONE), 0);
  }
  ~GuardedPage() { munmap(base_, 2 * size_); }
  GuardedPage(const GuardedPage&) = delete;
  GuardedPage& operator=(const GuardedPage&) = delete;

  // `bytes` bytes that end at the readable page's end.
  std::uint8_t* EndingBlock(std::size_t bytes) { return base_ + size_ - bytes; }

 private:
  std::size_t size_;
  std::uint8_t* base_;
};

using Store = void (*)(std::uint8_t* destination, const std::uint8_t* data, bool repeat, std::uint32_t bytes);

template <int kUnit>
void StoreUnits(std::uint8_t* destination, const std::uint8_t* data, bool repeat, std::uint32_t bytes) {
  if constexpr (kUnit == 3) {
    MaskedStores<ThreeByteUnits>{}.Store(destination, data, repeat, bytes);
  } else {
    MaskedStores<SmallUnits>{{kUnit == 1}}.Store(destination, data, repeat, bytes);
  }
}

struct UnitStore {
  std::int32_t unit;
  Store store;
};
constexpr UnitStore kStores[] = {{1, StoreUnits<1>}, {2, StoreUnits<2>}, {3, StoreUnits<3>}};

TEST(MaskedStores, StoreExactlyThePacketsBytesAndReadNoneAfterItsData) {
  if (!ProcessorHasMaskedStores()) GTEST_SKIP() << "the processor has no byte-masked stores";
  GuardedPage page;
  for (const auto& [unit, store] : kStores) {
    for (const bool repeat : {false, true}) {
      for (std::int32_t units = 0; units <= kMostUnits; ++units) {
        const auto bytes = static_cast<std::uint32_t>(units * unit);
        // A literal's data is its bytes, a repeat's its unit; the stores read the 4 bytes at the
        // data's start in either case (a delta packet's data has at least that many behind it).
        const std::size_t dataBytes = repeat || bytes < 4 ? 4 : bytes;
        std::uint8_t* data = page.EndingBlock(dataBytes);
        for (std::size_t i = 0; i < dataBytes; ++i) data[i] = static_cast<std::uint8_t>(7 * i + 1);
        std::vector<std::uint8_t> screen(kGuard + kMostUnits * 3 + kGuard, 0xEE);
        std::vector<std::uint8_t> want = screen;
        for (std::uint32_t b = 0; b < bytes; ++b) {
          want[kGuard + b] = data[repeat ? b % static_cast<std::uint32_t>(unit) : b];
        }
        store(screen.data() + kGuard, data, repeat, bytes);
        ASSERT_EQ(screen, want) << "unit " << unit << (repeat ? " repeat of " : " literal of ") << units;
      }
    }
  }
}

}  // namespace
#endif
