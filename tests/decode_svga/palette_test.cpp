// COLOR_256 and COLOR_64: skips, change counts, the 6-bit scaling, bodies longer than the
// buffer or shorter than their packets, and the table kept from frame to frame.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/decode_svga/svga_support.h"

namespace svga_test {
namespace {

using flicwriter::Color256;
using flicwriter::Color64;
using flicwriter::PaletteChange;

// DAC entry `index` as three values.
Bytes DacEntry(const DecoderRig& player, int index) {
  const std::uint8_t* p = player.Dac() + 3 * index;
  return {p[0], p[1], p[2]};
}

// Sets up and plays in one go on an 8-bit screen. Tests that must change the context or the DAC
// between the two steps call SetUp and Play themselves.
int PlayChunks(DecoderRig& player, std::vector<Chunk> chunks) {
  player.SetUp({8, 640, 480}, OneFrame(16, 16, 8, std::move(chunks)));
  return player.Play();
}

// The second skip counts from the entry after the first packet's last one: entries 10 and 11 are
// set, the position is 12, and 12 + 5 = 17. COLOR_256 values lose their two low bits, so 4 becomes
// 1 and 252, 253 and 254 all become 63.
TEST(Palette, SkipsAccumulateAcrossPackets) {
  DecoderRig player;
  ASSERT_EQ(
      PlayChunks(player,
                 {Color256({PaletteChange{10, {4, 8, 12, 16, 20, 24}}, PaletteChange{5, {252, 253, 254}}})}),
      0);
  for (int i = 0; i < 256; ++i) {
    Bytes expected{0, 0, 0};
    if (i == 10) expected = {1, 2, 3};
    if (i == 11) expected = {4, 5, 6};
    if (i == 17) expected = {63, 63, 63};
    EXPECT_EQ(DacEntry(player, i), expected) << "entry " << i;
  }
}

TEST(Palette, ChangeCountZeroSetsAll256EntriesScaledTo6Bits) {
  Bytes rgb(768);
  // The cast wraps at 256, so the 768 components hold the ramp 0 to 255 three times; the check
  // below uses i % 256 for the same reason.
  for (int i = 0; i < 768; ++i) rgb[i] = static_cast<std::uint8_t>(i);
  DecoderRig player;
  ASSERT_EQ(PlayChunks(player, {flicwriter::FullPalette256(rgb)}), 0);
  for (int i = 0; i < 768; ++i) EXPECT_EQ(player.Dac()[i], (i % 256) >> 2) << "component " << i;
  EXPECT_EQ(DacEntry(player, 84), (Bytes{63, 63, 63}));  // 252, 253, 254
  // This indexes components, not entries: component 255 is the red of entry 85, and 255 >> 2 = 63.
  EXPECT_EQ(player.Dac()[255], 63);
}

TEST(Palette, Color64ValuesAreStoredUnchanged) {
  DecoderRig player;
  ASSERT_EQ(PlayChunks(player, {Color64({PaletteChange{0, {63, 0, 31, 1, 62, 63}}})}), 0);
  EXPECT_EQ(DacEntry(player, 0), (Bytes{63, 0, 31}));
  EXPECT_EQ(DacEntry(player, 1), (Bytes{1, 62, 63}));
}

TEST(Palette, BodyLongerThanTheBufferIsConsumedWhole) {
  // 256 entries in one packet, then filler up to 2,500 body bytes.
  ByteSink body;
  // One packet, skip 0, change count 0, which stands for 256 entries. These 4 bytes and the 768
  // colour bytes make 772, leaving 1,728 bytes of filler.
  body.U16(1).U8(0).U8(0);
  for (int i = 0; i < 768; ++i) body.U8(static_cast<std::uint8_t>(i % 64));
  body.Append(Bytes(2500 - body.bytes.size(), 0x3F));
  DecoderRig player;
  ASSERT_EQ(PlayChunks(player, {flicwriter::Raw(11, body.bytes), Marker(40, 41, 42)}), 0);
  EXPECT_TRUE(DacEntry0Is(player, 40, 41, 42));
  // Starts at component 3 because the marker has overwritten entry 0.
  for (int i = 3; i < 768; ++i) EXPECT_EQ(player.Dac()[i], i % 64) << "component " << i;
}

TEST(Palette, ChunkHoldingMoreThanItsPacketsIsConsumedWhole) {
  Chunk padded = Color64({PaletteChange{1, {5, 6, 7}}});
  // Forty bytes that belong to no packet. A decoder that stopped after the last packet would take
  // the next chunk header from them and miss the marker.
  padded.body.insert(padded.body.end(), 40, 0x11);
  DecoderRig player;
  ASSERT_EQ(PlayChunks(player, {padded, Marker(1, 1, 1)}), 0);
  EXPECT_EQ(DacEntry(player, 1), (Bytes{5, 6, 7}));
  EXPECT_TRUE(DacEntry0Is(player, 1, 1, 1));
}

TEST(Palette, PacketDataPastTheBodysEndIsNotRead) {
  // A packet of 256 entries from entry 5 whose body holds only 4 of its bytes.
  DecoderRig player;
  player.SetUp({8, 640, 480},
               OneFrame(16, 16, 8, {flicwriter::Raw(11, {1, 0, 5, 0, 10, 20, 30, 40}), Marker(2, 2, 2)}));
  // The seed shows which components were written. The 4 colour bytes fill entry 5 and the first
  // component of entry 6, so that entry must read 40, 9, 9.
  std::memset(player.ctx.PaletteTable, 9, sizeof player.ctx.PaletteTable);
  ASSERT_EQ(player.Play(), 0);
  EXPECT_EQ(DacEntry(player, 4), (Bytes{9, 9, 9}));
  EXPECT_EQ(DacEntry(player, 5), (Bytes{10, 20, 30}));
  EXPECT_EQ(DacEntry(player, 6), (Bytes{40, 9, 9}));
  EXPECT_EQ(DacEntry(player, 7), (Bytes{9, 9, 9}));
  EXPECT_TRUE(DacEntry0Is(player, 2, 2, 2));
}

TEST(Palette, EntriesPastTheLastAreDropped) {
  // Ten entries from entry 250: six fit; then a skip that leaves the table altogether.
  Bytes ten(30);
  for (int i = 0; i < 30; ++i) ten[i] = static_cast<std::uint8_t>(i + 1);
  DecoderRig player;
  ASSERT_EQ(PlayChunks(player,
                       {Color64({PaletteChange{250, ten}, PaletteChange{255, {1, 2, 3}}}), Marker(0, 0, 7)}),
            0);
  // Entry 250 starts at component 750, and 6 entries of 3 components end at 767, the table's last.
  // The other 12 bytes of the packet must be consumed without being stored.
  for (int i = 0; i < 18; ++i) EXPECT_EQ(player.Dac()[750 + i], i + 1);
  EXPECT_EQ(player.ctx.chunkIndex, 2);  // the field after PaletteTable is intact
  EXPECT_TRUE(DacEntry0Is(player, 0, 0, 7));
}

// Counts the video BIOS calls that set a block of DAC registers (AX = 1012h) with all 256 entries;
// a load of fewer entries is not counted.
int DacLoads(DecoderRig& player) {
  int loads = 0;
  for (const machine::VideoRegs& call : player.machine.Card().Log())
    loads += call.ax == 0x1012 && call.cx == 256;
  return loads;
}

TEST(Palette, PacketCountZeroChangesNothingButStillLoadsTheDac) {
  DecoderRig player;
  player.SetUp({8, 640, 480}, OneFrame(16, 16, 8, {flicwriter::Raw(4, {0, 0})}));
  // Component 30 is the red of entry 10. No packet names it, so the 7 can reach the DAC only
  // through a load of the whole table.
  player.ctx.PaletteTable[30] = 7;
  ASSERT_EQ(player.Play(), 0);
  EXPECT_EQ(DacLoads(player), 1);
  EXPECT_EQ(player.Dac()[30], 7);
}

TEST(Palette, FirstChunkTurnsEveryEntryItDoesNotNameBlack) {
  DecoderRig player;
  player.SetUp({8, 640, 480}, OneFrame(16, 16, 8, {Color64({PaletteChange{1, {5, 6, 7}}})}));
  // Colours the mode set left in the DAC.
  std::uint8_t left[768];
  std::memset(left, 33, sizeof left);
  machine::VideoRegs regs;
  regs.ax = 0x1012;
  regs.cx = 256;
  // Loads the DAC directly and leaves PaletteTable alone, so the two differ when the frame starts.
  // The chunk's load then replaces every 33 with the table's value, which is 0 outside entry 1.
  player.machine.VideoBios(regs, left);
  ASSERT_EQ(DacEntry(player, 2), (Bytes{33, 33, 33}));
  ASSERT_EQ(player.Play(), 0);
  EXPECT_EQ(DacEntry(player, 0), (Bytes{0, 0, 0}));
  EXPECT_EQ(DacEntry(player, 1), (Bytes{5, 6, 7}));
  EXPECT_EQ(DacEntry(player, 2), (Bytes{0, 0, 0}));
}

TEST(Palette, OnAHicolorScreenTheDacIsLoadedAndThePictureStays) {
  DecoderRig player;
  // The fill 0x5A stands for a picture already on the screen. The colours are scaled as on an
  // 8-bit screen: 200, 100, 50 become 50, 25, 12.
  player.SetUp({16, 640, 480}, OneFrame(16, 16, 16, {Color256({PaletteChange{0, {200, 100, 50}}})}), 0x5A);
  ASSERT_EQ(player.Play(), 0);
  EXPECT_EQ(DacLoads(player), 1);
  EXPECT_EQ(DacEntry(player, 0), (Bytes{50, 25, 12}));
  EXPECT_EQ(player.ChangedOutsideFrame(), 0u);
  const Picture frame = player.Frame();
  for (std::uint8_t byte : frame.pixels) ASSERT_EQ(byte, 0x5A);
}

TEST(Palette, TableIsKeptFromFrameToFrame) {
  Flic flic = OneFrame(16, 16, 8, {Color64({PaletteChange{1, {10, 11, 12}}})});
  Frame second;
  second.chunks = {Color64({PaletteChange{2, {20, 21, 22}}})};
  // Goes in before the ring frame that OneFrame puts last, so that Play(2) plays the two palette
  // frames and not the ring. Entry 1 survives the second load because the table still holds it.
  flic.records.insert(flic.records.begin() + 1, second);
  DecoderRig player;
  player.SetUp({8, 640, 480}, flic);
  ASSERT_EQ(player.Play(2), 0);
  EXPECT_EQ(DacEntry(player, 1), (Bytes{10, 11, 12}));
  EXPECT_EQ(DacEntry(player, 2), (Bytes{20, 21, 22}));
  EXPECT_EQ(DacLoads(player), 2);
}

}  // namespace
}  // namespace svga_test
