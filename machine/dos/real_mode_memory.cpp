/*
 * Hands out heap blocks from one zeroed 1 MiB array and translates between host pointers and
 * real-mode far addresses. Allocate and Free keep a table of blocks sorted by start; gaps between
 * entries are the free space, so there is no separate free list and nothing to merge. ResetHeap
 * relies on the high-water mark that Allocate raises to zero just the part that was handed out.
 */
#include "machine/dos/real_mode_memory.h"

#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace machine {

namespace {

constexpr std::uint32_t kParagraph = 16;

// Masking works because a paragraph is a power of two: 17 becomes 32, and 16 stays 16.
std::uint32_t RoundUpToParagraph(std::uint32_t bytes) { return (bytes + kParagraph - 1) & ~(kParagraph - 1); }

}  // namespace

RealModeMemory::RealModeMemory(std::uint32_t heapBytes) : bytes_(kSize) { ResetHeap(heapBytes); }

// The poison must be lifted before the array is released, or later users of the same host memory
// would be reported.
RealModeMemory::~RealModeMemory() { Unpoison(kHeapStart, heapBytes_); }

// Under AddressSanitizer the free parts of the arena and the padding behind each block are
// poisoned, so a core buffer overrun is caught although all blocks share one array.
void RealModeMemory::Poison([[maybe_unused]] std::uint32_t start, [[maybe_unused]] std::uint32_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_POISON_MEMORY_REGION(bytes_.get() + start, bytes);
#endif
}

void RealModeMemory::Unpoison([[maybe_unused]] std::uint32_t start, [[maybe_unused]] std::uint32_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_UNPOISON_MEMORY_REGION(bytes_.get() + start, bytes);
#endif
}

void RealModeMemory::ResetHeap(std::uint32_t heapBytes) {
  // This uses the old heap size and must precede the memset, which would otherwise touch poisoned
  // bytes. During construction the old size is 0 and nothing is cleared.
  Unpoison(kHeapStart, heapBytes_);
  // The arena is as new: the bytes handed out before are zero again.
  std::memset(bytes_.get() + kHeapStart, 0, usedEnd_ - kHeapStart);
  usedEnd_ = kHeapStart;
  blockCount_ = 0;
  if (heapBytes > kMaxHeapBytes) heapBytes = kMaxHeapBytes;
  heapBytes_ = heapBytes & ~(kParagraph - 1);
  Poison(kHeapStart, heapBytes_);
}

std::uint32_t RealModeMemory::HeapInUse() const {
  std::uint32_t total = 0;
  for (std::size_t i = 0; i < blockCount_; ++i) total += blocks_[i].size;
  return total;
}

void* RealModeMemory::Allocate(std::uint32_t bytes) {
  // Checking the raw size first keeps the rounding below from wrapping near 2^32.
  if (bytes > heapBytes_ || blockCount_ == kMaxBlocks) return nullptr;
  // A request for 0 bytes still takes a paragraph, so its block has a start of its own.
  const std::uint32_t size = bytes == 0 ? kParagraph : RoundUpToParagraph(bytes);
  std::uint32_t candidate = kHeapStart;
  std::size_t at = 0;
  for (; at < blockCount_; ++at) {
    // Sorted, disjoint blocks keep this difference from going negative. With blocks
    // 0x10000-0x1001F and 0x10040-0x1004F, a request for 32 bytes skips the first and fits the gap
    // at 0x10020.
    if (blocks_[at].start - candidate >= size) break;
    candidate = blocks_[at].start + blocks_[at].size;
  }
  if (kHeapStart + heapBytes_ - candidate < size) return nullptr;
  for (std::size_t i = blockCount_; i > at; --i) blocks_[i] = blocks_[i - 1];
  blocks_[at] = {candidate, size};
  ++blockCount_;
  // Free never lowers this mark, since freed bytes keep their contents until ResetHeap.
  if (candidate + size > usedEnd_) usedEnd_ = candidate + size;
  Unpoison(candidate, bytes);
  return bytes_.get() + candidate;
}

bool RealModeMemory::Free(void* block) {
  if (block == nullptr) return true;
  if (!Contains(block)) return false;
  const auto start = static_cast<std::uint32_t>(static_cast<std::uint8_t*>(block) - bytes_.get());
  std::size_t at = 0;
  while (at < blockCount_ && blocks_[at].start != start) ++at;
  // A pointer into the middle of a block matches no start and is refused.
  if (at == blockCount_) return false;
  Poison(blocks_[at].start, blocks_[at].size);
  for (std::size_t i = at + 1; i < blockCount_; ++i) blocks_[i - 1] = blocks_[i];
  --blockCount_;
  return true;
}

bool RealModeMemory::Contains(const void* pointer) const {
  const auto* p = static_cast<const std::uint8_t*>(pointer);
  return p >= bytes_.get() && p < bytes_.get() + kSize;
}

std::uint32_t RealModeMemory::FarAddress(const void* pointer) const {
  if (!Contains(pointer)) return 0;
  const auto linear = static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(pointer) - bytes_.get());
  // Linear 0x12345 becomes segment 0x1234, offset 5, so the result is 0x12340005.
  return (linear >> 4) << 16 | (linear & 0xF);
}

std::uint8_t* RealModeMemory::ResolveFar(std::uint32_t farPointer, std::uint32_t bytes) {
  const std::uint32_t linear = (farPointer >> 16) * 16 + (farPointer & 0xFFFF);
  // Testing linear first keeps the subtraction from underflowing. FFFF:FFFF is linear 0x10FFEF and
  // is refused, not wrapped to low memory.
  if (linear > kSize || bytes > kSize - linear) return nullptr;
  return bytes_.get() + linear;
}

}  // namespace machine
