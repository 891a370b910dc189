/*
 * Checks the heap and the address translation of the simulated real-mode megabyte. Allocate hands
 * out host pointers into the arena, FarAddress turns such a pointer into a segment:offset value,
 * and ResolveFar leads back to the same bytes after a range check. The heap works in 16-byte
 * paragraphs, takes the first gap that fits, and recognises its own blocks on Free. Each test
 * builds a new memory, so no blocks carry over.
 */
#include "machine/dos/real_mode_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace machine {
namespace {

// The high word is the segment and the low word the offset: 0x12340005 gives 0x1234 * 16 + 5 =
// 0x12345.
std::uint32_t Linear(std::uint32_t farPointer) { return (farPointer >> 16) * 16 + (farPointer & 0xFFFF); }

TEST(RealModeMemory, BlocksAreParagraphAlignedAndInsideTheArena) {
  RealModeMemory memory;
  for (std::uint32_t bytes : {1u, 15u, 16u, 17u, 2000u, 65535u}) {
    void* block = memory.Allocate(bytes);
    ASSERT_NE(block, nullptr) << bytes;
    const std::uint32_t linear = Linear(memory.FarAddress(block));
    EXPECT_EQ(linear % 16, 0u);
    EXPECT_GE(linear, RealModeMemory::kHeapStart);
    EXPECT_LE(linear + bytes, RealModeMemory::kHeapStart + memory.HeapBytes());
    EXPECT_EQ(memory.FarAddress(block) & 0xFFFF, 0u) << "offset of a paragraph-aligned block";
  }
}

TEST(RealModeMemory, FirstFitReusesTheFirstFreedGapThatIsLargeEnough) {
  RealModeMemory memory;
  void* a = memory.Allocate(100);
  void* b = memory.Allocate(100);
  void* c = memory.Allocate(100);
  ASSERT_TRUE(a && b && c);
  EXPECT_TRUE(memory.Free(b));
  // Each 100-byte request takes 7 paragraphs, 112 bytes. The gap at b is therefore too small for
  // 200, and the block goes right behind c.
  EXPECT_EQ(memory.Allocate(200), static_cast<std::uint8_t*>(c) + 112) << "too large for the gap";
  EXPECT_EQ(memory.Allocate(112), b) << "exactly the gap's size";
}

TEST(RealModeMemory, ExhaustionGivesNullAndFreeingMakesRoomAgain) {
  RealModeMemory memory(64 * 1024);
  void* whole = memory.Allocate(64 * 1024);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(memory.Allocate(1), nullptr);
  // Rounding this size up to a whole paragraph in 32 bits would wrap to 0, so the request must be
  // refused before such a sum can look small.
  EXPECT_EQ(memory.Allocate(0xFFFFFFFFu), nullptr);
  EXPECT_TRUE(memory.Free(whole));
  EXPECT_EQ(memory.HeapInUse(), 0u);
  EXPECT_EQ(memory.Allocate(32000), whole);
  EXPECT_NE(memory.Allocate(32000), nullptr);
  // 32000 is a multiple of 16, so two blocks take 64000 of 65536 bytes and leave 1536.
  EXPECT_EQ(memory.Allocate(2000), nullptr) << "32000 + 32000 + 2000 exceeds 64 KiB";
}

TEST(RealModeMemory, TheViewersBuffersFitTheDefaultHeap) {
  RealModeMemory memory;
  EXPECT_NE(memory.Allocate(32000), nullptr);
  EXPECT_NE(memory.Allocate(2000), nullptr);
  EXPECT_NE(memory.Allocate(65535), nullptr);
  // All four blocks are held at once: with 65535 rounded up to 65536 they need 132560 bytes.
  EXPECT_NE(memory.Allocate(128 * 258), nullptr);
}

TEST(RealModeMemory, FreeRejectsPointersItNeverHandedOut) {
  RealModeMemory memory;
  auto* block = static_cast<std::uint8_t*>(memory.Allocate(64));
  int outside = 0;
  // A pointer into the middle of a live block is refused; only its start frees it. Null, by
  // contrast, is accepted as a free of nothing.
  EXPECT_FALSE(memory.Free(block + 16));
  EXPECT_FALSE(memory.Free(&outside));
  EXPECT_TRUE(memory.Free(nullptr));
  EXPECT_TRUE(memory.Free(block));
  EXPECT_FALSE(memory.Free(block)) << "a second free of the same block";
}

TEST(RealModeMemory, FarPointersResolveBackToTheSameBytes) {
  RealModeMemory memory;
  auto* block = static_cast<std::uint8_t*>(memory.Allocate(512));
  block[0] = 0x11;
  block[37] = 0x22;
  EXPECT_EQ(memory.ResolveFar(memory.FarAddress(block), 512), block);
  EXPECT_EQ(*memory.ResolveFar(memory.FarAddress(block + 37), 1), 0x22);
  // seg:off pairs naming the same linear address resolve alike.
  const std::uint32_t far = memory.FarAddress(block);
  // Two paragraphs less in the segment are made up by 32 in the offset, since 2 * 16 = 32.
  const std::uint32_t shifted = (((far >> 16) - 2) << 16) | 32;
  EXPECT_EQ(memory.ResolveFar(shifted, 1), block);
}

struct ResolveCase {
  std::uint32_t farPointer;
  std::uint32_t bytes;
  bool resolves;
};

// The limit is linear 0x100000, exclusive. FFFF:000F is 0xFFFF0 + 0xF = 0xFFFFF, the last byte,
// and FFFF:0010 is the first one outside. The case with 0xFFFFFFFF bytes catches an end computed
// in 32 bits, which would wrap round to 0xBFFFF and seem to fit.
TEST(RealModeMemory, ResolveFarDemandsEveryByteInsideTheMegabyte) {
  const std::vector<ResolveCase> cases = {
      {0x00000000, 1, true},           {0xF0000000, 0x10000, true}, {0xF0000000, 0x10001, false},
      {0xFFFF000F, 1, true},           {0xFFFF0010, 1, false},      {0xFFFFFFFF, 1, false},
      {0xC0000000, 0xFFFFFFFF, false}, {0xFFFF000E, 2, true},       {0xFFFF000E, 3, false},
  };
  RealModeMemory memory;
  for (const ResolveCase& c : cases) {
    EXPECT_EQ(memory.ResolveFar(c.farPointer, c.bytes) != nullptr, c.resolves)
        << std::hex << c.farPointer << " + " << c.bytes;
  }
}

TEST(RealModeMemory, PointersOutsideHaveNoFarAddress) {
  RealModeMemory memory;
  int outside = 0;
  EXPECT_EQ(memory.FarAddress(&outside), 0u);
  EXPECT_FALSE(memory.Contains(&outside));
}

TEST(RealModeMemory, TheVideoRomLiesAtSegmentC000) {
  RealModeMemory memory;
  EXPECT_EQ(memory.FarAddress(memory.VideoRom()), 0xC0000000u);
  EXPECT_EQ(memory.ResolveFar(0xC0000000, RealModeMemory::kVideoRomBytes), memory.VideoRom());
}

TEST(RealModeMemory, ResetHeapResizesAndDropsAllBlocks) {
  RealModeMemory memory;
  ASSERT_NE(memory.Allocate(1000), nullptr);
  memory.ResetHeap(40000);
  EXPECT_EQ(memory.HeapInUse(), 0u);
  EXPECT_EQ(memory.HeapBytes(), 40000u);
  EXPECT_EQ(memory.Allocate(40001), nullptr);
  EXPECT_NE(memory.Allocate(40000), nullptr);
  memory.ResetHeap(0xFFFFFFFFu);
  EXPECT_EQ(memory.HeapBytes(), RealModeMemory::kMaxHeapBytes) << "the arena stops at the video ROM";
}

TEST(RealModeMemoryDeathTest, OverrunPastABlockIsCaughtUnderAddressSanitizer) {
#if defined(__SANITIZE_ADDRESS__)
  RealModeMemory memory;
  auto* block = static_cast<volatile std::uint8_t*>(memory.Allocate(2000));
  // 2000 is exactly 125 paragraphs, so no padding lies between the last byte and the one that must
  // trap.
  block[1999] = 1;
  EXPECT_DEATH(block[2000] = 1, "use-after-poison");
#else
  GTEST_SKIP() << "needs the sanitizer build";
#endif
}

}  // namespace
}  // namespace machine
