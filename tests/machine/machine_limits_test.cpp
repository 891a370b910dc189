// The machine's fixed tables: the heap hands out at most kMaxBlocks blocks at a time, and the
// keyboard queue drops keys that find it full, as the BIOS does; both go on working afterwards.
#include <gtest/gtest.h>

#include <string>

#include "machine/dos/real_mode_memory.h"
#include "platform/headless/headless.h"

namespace machine {
namespace {

TEST(MachineLimits, TheHeapRefusesABlockBeyondItsTableAndTakesOneAfterAFree) {
  RealModeMemory memory;
  void* blocks[RealModeMemory::kMaxBlocks];
  for (void*& block : blocks) {
    block = memory.Allocate(16);
    ASSERT_NE(block, nullptr);
  }
  EXPECT_EQ(memory.Allocate(16), nullptr);
  EXPECT_EQ(memory.HeapInUse(), 16u * RealModeMemory::kMaxBlocks);
  ASSERT_TRUE(memory.Free(blocks[10]));
  EXPECT_EQ(memory.Allocate(16), blocks[10]) << "first fit: the freed gap";
}

TEST(MachineLimits, BlocksFreedInAnyOrderLeaveTheHeapEmpty) {
  RealModeMemory memory;
  void* blocks[8];
  for (int i = 0; i < 8; ++i) blocks[i] = memory.Allocate(100 * (i + 1));
  for (int i : {3, 0, 7, 5, 1, 6, 2, 4}) EXPECT_TRUE(memory.Free(blocks[i])) << i;
  EXPECT_EQ(memory.HeapInUse(), 0u);
  EXPECT_FALSE(memory.Free(blocks[0])) << "a block freed twice";
}

TEST(MachineLimits, KeysBeyondAFullQueueAreDroppedAndTheQueueGoesOn) {
  HeadlessMachine m;
  std::string keys;
  for (int i = 0; i < 1100; ++i) keys += static_cast<char>('a' + i % 26);
  m.QueueKeys(keys);
  std::string read;
  while (m.KeyPressed()) read += static_cast<char>(m.ReadKey());
  EXPECT_EQ(read, keys.substr(0, 1024));
  m.QueueKeys("xyz");
  read.clear();
  while (m.KeyPressed()) read += static_cast<char>(m.ReadKey());
  EXPECT_EQ(read, "xyz");
}

}  // namespace
}  // namespace machine
