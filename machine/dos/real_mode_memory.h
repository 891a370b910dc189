// The machine's 1 MiB real-mode address space: a paragraph-aligned first-fit heap arena that the
// core's buffers come from, far pointers into it, and the video ROM area where the card keeps its
// tables.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/zeroed_block.h"

namespace machine {

class RealModeMemory {
 public:
  static constexpr std::uint32_t kSize = 1u << 20;
  static constexpr std::uint32_t kHeapStart = 0x10000;
  static constexpr std::uint32_t kDefaultHeapBytes = 512u << 10;
  static constexpr std::uint16_t kVideoRomSegment = 0xC000;
  static constexpr std::uint32_t kVideoRomStart = std::uint32_t{kVideoRomSegment} << 4;
  static constexpr std::uint32_t kVideoRomBytes = 0x8000;
  // The arena may grow up to the video ROM.
  static constexpr std::uint32_t kMaxHeapBytes = kVideoRomStart - kHeapStart;
  static constexpr std::size_t kMaxBlocks = 64;

  explicit RealModeMemory(std::uint32_t heapBytes = kDefaultHeapBytes);
  ~RealModeMemory();
  RealModeMemory(const RealModeMemory&) = delete;
  RealModeMemory& operator=(const RealModeMemory&) = delete;

  // Drops every block, zeroes what they held and gives the arena a new size (rounded down to
  // paragraphs, at most kMaxHeapBytes).
  void ResetHeap(std::uint32_t heapBytes);
  std::uint32_t HeapBytes() const { return heapBytes_; }
  // Bytes in blocks now handed out (paragraph-rounded).
  std::uint32_t HeapInUse() const;

  // Null when no free run of paragraphs is large enough, or when kMaxBlocks blocks are out.
  void* Allocate(std::uint32_t bytes);
  // False when `block` is not a block handed out by Allocate (null is accepted and ignored).
  bool Free(void* block);

  // seg << 16 | off with the offset below 16; 0 for a pointer outside the address space.
  std::uint32_t FarAddress(const void* pointer) const;
  // Null unless all `bytes` bytes from the far pointer lie inside the 1 MiB.
  std::uint8_t* ResolveFar(std::uint32_t farPointer, std::uint32_t bytes);
  bool Contains(const void* pointer) const;

  std::uint8_t* Data() { return bytes_.get(); }
  std::uint8_t* VideoRom() { return bytes_.get() + kVideoRomStart; }

 private:
  void Poison(std::uint32_t start, std::uint32_t bytes);
  void Unpoison(std::uint32_t start, std::uint32_t bytes);

  ZeroedBlock bytes_;
  std::uint32_t heapBytes_ = 0;
  std::uint32_t usedEnd_ = kHeapStart;  // end of the highest block handed out since the reset
  struct Block {
    std::uint32_t start;  // linear address
    std::uint32_t size;   // paragraph-rounded
  };
  Block blocks_[kMaxBlocks];  // the blocks handed out, by start
  std::size_t blockCount_ = 0;
};

}  // namespace machine
