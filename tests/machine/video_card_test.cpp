/*
 * Exercises the simulated video card through BIOS-style calls: AX selects the function, the other
 * registers and an optional buffer carry arguments, and results come back in the registers or the
 * buffer. Bench joins the card to the memory its call buffers come from, so far pointers written
 * by the card can be followed there. A mode set fixes geometry and clears the memory; window calls
 * then choose the part of it that WindowA shows. VESA calls report 0x004F in AX for success and
 * 0x014F for failure.
 */
#include "machine/video/video_card.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "common/little_endian.h"
#include "machine/dos/real_mode_memory.h"

namespace machine {
namespace {

// A card under test with its real-mode memory and 512-byte call buffers from that memory's heap.
struct Bench {
  explicit Bench(const CardConfig& config) : card(config, memory) {}

  // The block is zeroed so that a test can tell bytes the card wrote from bytes it left alone.
  std::uint8_t* Block() {
    auto* block = static_cast<std::uint8_t*>(memory.Allocate(512));
    std::memset(block, 0, 512);
    return block;
  }
  // The card changes the registers in place; the returned copy holds its answers, while the
  // arguments at the call stay as they were.
  VideoRegs Call(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0,
                 std::uint8_t* buffer = nullptr) {
    VideoRegs regs{ax, bx, cx, dx};
    card.Call(regs, buffer);
    return regs;
  }
  // Follows the far pointer at offset 14 of the controller block and collects mode numbers up to
  // the 0xFFFF that ends the list. An address that does not resolve ends the walk too, so a list
  // without its end mark cannot run out of the memory.
  std::vector<std::uint16_t> ModeList(const std::uint8_t* block) {
    std::vector<std::uint16_t> numbers;
    const std::uint32_t far = LoadU32(block + 14);
    for (std::uint32_t i = 0;; ++i) {
      // Adding to the packed pointer moves its offset, two bytes for each mode number.
      const std::uint8_t* word = memory.ResolveFar(far + 2 * i, 2);
      if (word == nullptr || LoadU16(word) == 0xFFFF) break;
      numbers.push_back(LoadU16(word));
    }
    return numbers;
  }

  // The memory is declared before the card because members are built in this order and the card's
  // constructor receives the memory.
  RealModeMemory memory;
  VideoCard card;
};

// A card with just these modes and 1 MiB of memory, small enough for the window tests to reach its
// end.
CardConfig Config(std::vector<CardMode> modes) {
  CardConfig config;
  config.modes = std::move(modes);
  config.memoryBytes = 1u << 20;
  return config;
}

// Numbers run upwards from 0x100, so entry i of a complete list must be 0x100 + i.
CardConfig ManyModes(std::uint16_t count) {
  std::vector<CardMode> modes;
  for (std::uint16_t i = 0; i < count; ++i)
    modes.push_back({static_cast<std::uint16_t>(0x100 + i), 640, 480, 8});
  return Config(modes);
}

TEST(VideoCard, StartsInTextMode) {
  Bench bench(CardConfig::HostDefault());
  EXPECT_EQ(bench.card.Kind(), ScreenKind::Text);
  EXPECT_EQ(bench.card.ModeNumber(), 3);
}

TEST(VideoCard, Mode13hShowsTheFirst64000BytesThroughTheWindow) {
  Bench bench(CardConfig::HostDefault());
  bench.Call(0x0013);
  EXPECT_EQ(bench.card.Kind(), ScreenKind::Vga);
  EXPECT_EQ(bench.card.ModeNumber(), 0x13);
  EXPECT_EQ(bench.card.Width(), 320);
  EXPECT_EQ(bench.card.Height(), 200);
  EXPECT_EQ(bench.card.BitsPerPixel(), 8);
  EXPECT_EQ(bench.card.BytesPerLine(), 320);
  std::uint8_t* window = bench.card.WindowA();
  window[0] = 7;
  window[63999] = 9;
  EXPECT_EQ(bench.card.Memory()[0], 7);
  // 199 * 320 + 319 = 63999, the bottom right pixel.
  EXPECT_EQ(bench.card.Memory()[199 * 320 + 319], 9);
}

TEST(VideoCard, SettingAModeClearsTheMemory) {
  Bench bench(CardConfig::HostDefault());
  bench.Call(0x0013);
  bench.card.WindowA()[100] = 5;
  // Setting the mode that is already active clears the memory as well.
  bench.Call(0x0013);
  EXPECT_EQ(bench.card.Memory()[100], 0);
}

TEST(VideoCard, DacKeepsSixBitsOfEveryValue) {
  Bench bench(CardConfig::HostDefault());
  std::uint8_t* palette = static_cast<std::uint8_t*>(bench.memory.Allocate(768));
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<std::uint8_t>(i);
  bench.Call(0x1012, 0, 256, 0, palette);
  // The upper two bits are dropped, not scaled: 64 becomes 0 and 255 becomes 63.
  for (int i = 0; i < 768; ++i) ASSERT_EQ(bench.card.Dac()[i], (i & 0xFF) & 0x3F) << i;
}

TEST(VideoCard, DacLoadFromAnEntryOnLoadsOnlyThoseEntries) {
  Bench bench(CardConfig::HostDefault());
  const std::array<std::uint8_t, 6> two = {63, 62, 61, 60, 59, 58};
  // BX is the first entry and CX the count. Ten entries from 254 would run to 263, but the buffer
  // holds only the two that exist, so the count has to be cut before the colours are read.
  bench.Call(0x1012, 254, 10, 0, const_cast<std::uint8_t*>(two.data()));
  // This is the blue byte of entry 253, directly below the first one loaded.
  EXPECT_EQ(bench.card.Dac()[253 * 3 + 2], 0);
  EXPECT_EQ(bench.card.Dac()[254 * 3], 63);
  EXPECT_EQ(bench.card.Dac()[255 * 3 + 2], 58) << "entries past 255 are not loaded";
}

TEST(VideoCard, ControllerInfoHasSignatureVersionMemoryAndModeList) {
  Bench bench(CardConfig::HostDefault());
  std::uint8_t* block = bench.Block();
  const VideoRegs regs = bench.Call(0x4F00, 0, 0, 0, block);
  EXPECT_EQ(regs.ax, 0x004F);
  EXPECT_EQ(std::memcmp(block, "VESA", 4), 0);
  EXPECT_EQ(LoadU16(block + 4), 0x0102);
  // Memory is reported in units of 64 KiB, so 8 MiB reads as 128.
  EXPECT_EQ(LoadU16(block + 18), (8u << 20) / 65536);
  EXPECT_EQ(LoadU32(block + 14) >> 16, RealModeMemory::kVideoRomSegment) << "the list lies in the ROM";
  std::vector<std::uint16_t> expected;
  for (const CardMode& mode : CardConfig::HostDefault().modes) expected.push_back(mode.number);
  EXPECT_EQ(bench.ModeList(block), expected);
  const std::uint8_t* oem = bench.memory.ResolveFar(LoadU32(block + 6), 1);
  ASSERT_NE(oem, nullptr);
  EXPECT_NE(*oem, 0) << "an OEM string is there";
}

TEST(VideoCard, ModeListCanLieInsideTheCallersBlock) {
  CardConfig config = Config({{0x101, 640, 480, 8}, {0x111, 640, 480, 16}});
  config.modeListInsideBlock = true;
  Bench bench(config);
  std::uint8_t* block = bench.Block();
  bench.Call(0x4F00, 0, 0, 0, block);
  // The list starts at offset 34 of the block. Two numbers and the end mark take six bytes, up to
  // offset 39.
  EXPECT_EQ(bench.memory.ResolveFar(LoadU32(block + 14), 2), block + 34);
  EXPECT_EQ(LoadU16(block + 34), 0x101);
  EXPECT_EQ(LoadU16(block + 36), 0x111);
  EXPECT_EQ(LoadU16(block + 38), 0xFFFF);
}

TEST(VideoCard, ListsTooLongForTheBlockGoToTheRom) {
  // 300 numbers and the end mark need 602 bytes, more than the whole 512-byte block, so the
  // request to keep the list inside it gives way.
  CardConfig config = ManyModes(300);
  config.modeListInsideBlock = true;
  Bench bench(config);
  std::uint8_t* block = bench.Block();
  bench.Call(0x4F00, 0, 0, 0, block);
  EXPECT_EQ(LoadU32(block + 14) >> 16, RealModeMemory::kVideoRomSegment);
  const std::vector<std::uint16_t> list = bench.ModeList(block);
  ASSERT_EQ(list.size(), 300u) << "more than 128 modes are all listed";
  EXPECT_EQ(list[0], 0x100);
  EXPECT_EQ(list[299], 0x100 + 299);
}

TEST(VideoCard, WithoutVesaTheBlockStaysAndAxIsUnchanged) {
  CardConfig config = CardConfig::HostDefault();
  config.vesa = false;
  Bench bench(config);
  std::uint8_t* block = bench.Block();
  // A caller recognises VESA by 0x4F in AL. Here AL stays 0x00, and 0x02 for the mode set below.
  EXPECT_EQ(bench.Call(0x4F00, 0, 0, 0, block).ax, 0x4F00);
  EXPECT_EQ(std::vector<std::uint8_t>(block, block + 512), std::vector<std::uint8_t>(512, 0));
  EXPECT_EQ(bench.Call(0x4F02, 0x101).ax, 0x4F02);
  EXPECT_EQ(bench.card.Kind(), ScreenKind::Text);
}

TEST(VideoCard, FailingControllerFillsTheBlockButReportsFailure) {
  CardConfig config = CardConfig::HostDefault();
  config.controllerFails = true;
  Bench bench(config);
  std::uint8_t* block = bench.Block();
  // AL says that the function exists and AH = 1 that it failed, so a caller has to check both
  // halves even though the block looks complete.
  EXPECT_EQ(bench.Call(0x4F00, 0, 0, 0, block).ax, 0x014F);
  EXPECT_EQ(std::memcmp(block, "VESA", 4), 0);
  EXPECT_EQ(bench.ModeList(block).size(), CardConfig::HostDefault().modes.size());
}

struct ModeInfoCase {
  CardMode mode;
  std::uint16_t pitch;
  std::uint8_t memoryModel;
};

// A fifth value of 0 in the mode lets the line length follow from the width: 640 pixels of 16 bits
// give 1280 bytes, of 24 bits 1920. A value given there, such as 1344, is taken as it is. Memory
// model 4 is packed pixel and 6 is direct colour.
TEST(VideoCard, ModeInfoFillsThePublishedOffsets) {
  const std::vector<ModeInfoCase> cases = {
      {{0x101, 640, 480, 8, 0, 64}, 640, 4},      {{0x111, 640, 480, 16, 0, 4}, 1280, 6},
      {{0x110, 640, 480, 15, 1344, 64}, 1344, 6}, {{0x112, 640, 480, 24, 0, 16}, 1920, 6},
      {{0x121, 320, 200, 32, 0, 0}, 1280, 6},
  };
  for (const ModeInfoCase& c : cases) {
    Bench bench(Config({c.mode}));
    std::uint8_t* block = bench.Block();
    // Filling with 0xEE instead of zero shows both that unused fields are cleared and where
    // writing stops.
    std::memset(block, 0xEE, 512);
    EXPECT_EQ(bench.Call(0x4F01, 0, c.mode.number, 0, block).ax, 0x004F);
    EXPECT_EQ(LoadU16(block + 0) & 1, 1) << "supported";
    EXPECT_EQ(LoadU16(block + 4), c.mode.granularityKiB);
    EXPECT_EQ(LoadU16(block + 6), 64);
    EXPECT_EQ(LoadU16(block + 8), 0xA000);
    EXPECT_EQ(LoadU16(block + 16), c.pitch);
    EXPECT_EQ(LoadU16(block + 18), c.mode.width);
    EXPECT_EQ(LoadU16(block + 20), c.mode.height);
    EXPECT_EQ(block[25], c.mode.bitsPerPixel);
    EXPECT_EQ(block[27], c.memoryModel);
    EXPECT_EQ(block[255], 0) << "the whole 256-byte block is written";
    EXPECT_EQ(block[256], 0xEE) << "nothing past it";
  }
}

TEST(VideoCard, UndescribedOrUnknownModesLeaveTheBlockUntouched) {
  CardMode hidden{0x105, 1024, 768, 8};
  // The mode is on the card but has no description, so asking for it must fail just as the unknown
  // 0x199 does.
  hidden.described = false;
  Bench bench(Config({hidden}));
  for (std::uint16_t number : {std::uint16_t{0x105}, std::uint16_t{0x199}}) {
    std::uint8_t* block = bench.Block();
    EXPECT_EQ(bench.Call(0x4F01, 0, number, 0, block).ax, 0x014F);
    EXPECT_EQ(std::vector<std::uint8_t>(block, block + 512), std::vector<std::uint8_t>(512, 0));
  }
}

// As a VGA BIOS does (DOSBox's reads back the same 768 bytes): every graphics mode set loads the
// default palette, whatever the DAC held.
TEST(VideoCard, GraphicsModeSetLoadsTheDefaultPalette) {
  Bench bench(CardConfig::HostDefault());
  const auto entry = [&](int i) {
    const std::uint8_t* e = bench.card.Dac() + 3 * i;
    return std::array<int, 3>{e[0], e[1], e[2]};
  };
  std::uint8_t* white = static_cast<std::uint8_t*>(bench.memory.Allocate(768));
  std::memset(white, 63, 768);
  // One loop covers both ways to set a mode; the BX value 0x101 matters only to the VESA call. The
  // DAC is made white before each, so the black entries must have been loaded too.
  for (const std::uint16_t ax : {0x0013, 0x4F02}) {
    bench.Call(0x1012, 0, 256, 0, white);
    bench.Call(ax, 0x101);
    EXPECT_EQ(entry(0), (std::array<int, 3>{0, 0, 0})) << ax;
    EXPECT_EQ(entry(6), (std::array<int, 3>{42, 21, 0})) << "CGA brown";
    EXPECT_EQ(entry(23), (std::array<int, 3>{24, 24, 24})) << "grey ramp";
    EXPECT_EQ(entry(32), (std::array<int, 3>{0, 0, 63})) << "first ring starts at blue";
    // Entries 32 to 247 form nine rings of 24 hues, 9 * 24 = 216. Entry 44 is the 12th step from
    // blue in the first ring, and the three medium-intensity rings begin at 32 + 3 * 24 = 104.
    EXPECT_EQ(entry(44), (std::array<int, 3>{63, 63, 0})) << "yellow halfway round";
    EXPECT_EQ(entry(104), (std::array<int, 3>{0, 0, 28})) << "medium intensity";
    EXPECT_EQ(entry(247), (std::array<int, 3>{11, 12, 16})) << "last ring's last hue";
    for (int i = 248; i < 256; ++i) EXPECT_EQ(entry(i), (std::array<int, 3>{0, 0, 0})) << i;
  }
}

TEST(VideoCard, SetModeSwitchesGeometryAndClearsMemory) {
  Bench bench(Config({{0x111, 640, 480, 16, 0, 64}, {0x110, 640, 480, 15, 2048, 64}}));
  bench.Call(0x0013);
  bench.card.WindowA()[10] = 1;
  EXPECT_EQ(bench.Call(0x4F02, 0x110).ax, 0x004F);
  EXPECT_EQ(bench.card.Kind(), ScreenKind::Vesa);
  EXPECT_EQ(bench.card.ModeNumber(), 0x110);
  EXPECT_EQ(bench.card.BitsPerPixel(), 15);
  // The line length given with the mode wins over the 1280 bytes that 640 two-byte pixels would
  // need.
  EXPECT_EQ(bench.card.BytesPerLine(), 2048);
  EXPECT_EQ(bench.card.WindowStart(), 0u);
  EXPECT_EQ(bench.card.Memory()[10], 0);
}

TEST(VideoCard, SetModeOfAnUnknownNumberFailsAndKeepsTheMode) {
  Bench bench(Config({{0x111, 640, 480, 16}}));
  bench.Call(0x4F02, 0x111);
  bench.card.WindowA()[3] = 4;
  // The failed call must leave both the active mode and the picture alone, which the stored byte
  // shows.
  EXPECT_EQ(bench.Call(0x4F02, 0x112).ax, 0x014F);
  EXPECT_EQ(bench.card.ModeNumber(), 0x111);
  EXPECT_EQ(bench.card.Memory()[3], 4);
}

struct WindowCase {
  std::uint16_t granularityKiB;
  std::uint16_t position;
  std::uint32_t start;
};

// The window starts at position times granularity: 33 steps of 4 KiB give 135168. A granularity of
// 0 keeps the start at 0 for any position.
TEST(VideoCard, WindowControlMovesTheViewByGranules) {
  const std::vector<WindowCase> cases = {
      {64, 0, 0},     {64, 1, 65536},     {64, 9, 9 * 65536}, {4, 1, 4096},
      {4, 16, 65536}, {4, 33, 33 * 4096}, {0, 5, 0},          {128, 1, 131072},
  };
  for (const WindowCase& c : cases) {
    Bench bench(Config({{0x101, 640, 480, 8, 0, c.granularityKiB}}));
    bench.Call(0x4F02, 0x101);
    EXPECT_EQ(bench.Call(0x4F05, 0, 0, c.position).ax, 0x004F);
    EXPECT_EQ(bench.card.WindowStart(), c.start) << c.granularityKiB << " KiB x " << c.position;
    bench.card.WindowA()[1] = 0x5A;
    EXPECT_EQ(bench.card.Memory()[c.start + 1], 0x5A) << "the window is a view, nothing is copied";
  }
}

TEST(VideoCard, WindowReadsBackItsPosition) {
  Bench bench(Config({{0x101, 640, 480, 8, 0, 4}}));
  bench.Call(0x4F02, 0x101);
  bench.Call(0x4F05, 0, 0, 21);
  // BX = 0x0100 asks for the position instead of setting it, and the answer comes in DX in
  // granules, not bytes.
  EXPECT_EQ(bench.Call(0x4F05, 0x0100).dx, 21);
}

TEST(VideoCard, WindowEndingAtTheLastByteIsFullyBacked) {
  Bench bench(Config({{0x101, 640, 480, 8, 0, 4}}));
  bench.Call(0x4F02, 0x101);
  // 1 MiB holds 256 granules of 4 KiB, so position 255 leaves only the first 4096 bytes of the
  // window over real memory.
  bench.Call(0x4F05, 0, 0, (1u << 20) / 4096 - 1);
  std::uint8_t* window = bench.card.WindowA();
  window[4095] = 1;
  window[65535] = 2;  // past the card's memory, in the slack
  EXPECT_EQ(bench.card.Memory()[(1u << 20) - 1], 1);
}

TEST(VideoCard, WindowPastTheMemoryIsAHarmlessScratchPage) {
  Bench bench(Config({{0x101, 640, 480, 8, 0, 64}}));
  bench.Call(0x4F02, 0x101);
  // Position 16 times 64 KiB is exactly 1 MiB, the first start outside the memory; 0xFFFF is the
  // largest the register can hold.
  for (std::uint16_t position : {std::uint16_t{16}, std::uint16_t{0xFFFF}}) {
    bench.Call(0x4F05, 0, 0, position);
    std::uint8_t* window = bench.card.WindowA();
    // The whole window is written, so a start that wrapped round to the beginning would show up in
    // the memory's first byte.
    std::memset(window, 0x77, 65536);
    EXPECT_EQ(bench.card.Memory()[0], 0);
  }
  bench.Call(0x4F05, 0, 0, 0);
  EXPECT_EQ(bench.card.WindowA()[0], 0) << "back over the memory";
}

TEST(VideoCard, WindowControlOutsideAVesaModeFails) {
  Bench bench(CardConfig::HostDefault());
  bench.Call(0x0013);
  EXPECT_EQ(bench.Call(0x4F05, 0, 0, 1).ax, 0x014F);
  EXPECT_EQ(bench.card.WindowStart(), 0u);
}

TEST(VideoCard, LogHoldsEveryCallAsPassed) {
  Bench bench(Config({{0x101, 640, 480, 8}}));
  std::uint8_t* block = bench.Block();
  bench.Call(0x4F00, 0, 0, 0, block);
  bench.Call(0x4F01, 0, 0x101, 0, block);
  bench.Call(0x4F02, 0x101);
  bench.Call(0x4F05, 0, 0, 3);
  bench.Call(0x4F02, 0x777);
  bench.card.SetTextMode();
  const std::span<const VideoRegs> log = bench.card.Log();
  ASSERT_EQ(log.size(), 6u);
  // The entry keeps AX as it was on the way in, although the call itself answered with another
  // value.
  EXPECT_EQ(log[0].ax, 0x4F00);
  EXPECT_EQ(log[1].cx, 0x101);
  EXPECT_EQ(log[2].bx, 0x101);
  EXPECT_EQ(log[3].ax, 0x4F05);
  EXPECT_EQ(log[3].dx, 3);
  EXPECT_EQ(log[4].bx, 0x777) << "failed calls are logged too";
  // SetTextMode is logged like a call with AX = 3, which makes the sixth entry.
  EXPECT_EQ(log[5].ax, 0x0003);
  EXPECT_EQ(bench.card.Kind(), ScreenKind::Text);
  bench.card.ClearLog();
  EXPECT_TRUE(bench.card.Log().empty());
}

TEST(VideoCard, HostDefaultOffersTheRequestedModes) {
  struct Wanted {
    std::uint16_t width, height;
    std::uint8_t bits;
  };
  const std::vector<Wanted> wanted = {
      {640, 480, 8},  {800, 600, 8},  {1024, 768, 8}, {320, 200, 15}, {640, 480, 15},
      {800, 600, 15}, {320, 200, 16}, {640, 480, 16}, {800, 600, 16}, {320, 200, 24},
      {640, 480, 24}, {320, 200, 32}, {640, 480, 32},
  };
  const CardConfig config = CardConfig::HostDefault();
  // Equal sizes together with exactly one match for each wanted mode rule out additional modes.
  ASSERT_EQ(config.modes.size(), wanted.size());
  for (const Wanted& w : wanted) {
    int found = 0;
    for (const CardMode& m : config.modes) {
      if (m.width == w.width && m.height == w.height && m.bitsPerPixel == w.bits) {
        ++found;
        EXPECT_EQ(m.granularityKiB, 64);
        // Lines have no padding, so 640 pixels at 24 bits take 1920 bytes.
        EXPECT_EQ(ScanLineBytes(m), w.width * BytesPerPixelOf(w.bits));
      }
    }
    EXPECT_EQ(found, 1) << w.width << "x" << w.height << "x" << int{w.bits};
  }
}

// A guarded card lets the core reach exactly the window's 65,536 bytes, wherever it is moved.
TEST(VideoCardDeathTest, GuardedWindowCatchesAStorePastItsEndUnderAddressSanitizer) {
#if defined(__SANITIZE_ADDRESS__)
  CardConfig config = Config({{0x101, 640, 480, 8, 0, 4}});
  config.guardWindow = true;
  Bench bench(config);
  bench.Call(0x4F02, 0x101);
  bench.Call(0x4F05, 0, 0, 3);
  // Volatile keeps the compiler from dropping the stores that must trap.
  volatile std::uint8_t* window = bench.card.WindowA();
  window[0] = 1;
  window[65535] = 2;
  EXPECT_DEATH(window[65536] = 3, "use-after-poison");
  EXPECT_DEATH(window[-1] = 3, "use-after-poison");
  {
    // The guard is lifted for this scope, while the card's memory is read directly and not through
    // the window.
    const VideoCard::Unguarded whole(bench.card);
    EXPECT_EQ(bench.card.Memory()[3 * 4096 + 65535], 2);
  }
  bench.Call(0x4F05, 0, 0, 20);
  bench.card.WindowA()[65535] = 4;
  // The old pointer still refers to byte 3 * 4096 = 12288, while the window now starts at 20 *
  // 4096 = 81920. Moving the window must therefore close the old range as well as open the new
  // one.
  EXPECT_DEATH(window[0] = 3, "use-after-poison");
#else
  GTEST_SKIP() << "needs the sanitizer build";
#endif
}

// A reset card is as new: text mode, memory and DAC zero, whatever the program before did.
TEST(VideoCard, ResetLeavesNothingOfThePreviousProgram) {
  Bench bench(Config({{0x101, 640, 480, 8, 0, 64}}));
  bench.Call(0x4F02, 0x101);
  // The window is moved away from 0 before it is filled, so the reset has to clear memory beyond
  // the first 64 KiB.
  bench.Call(0x4F05, 0, 0, 4);
  std::memset(bench.card.WindowA(), 0x77, 65536);
  std::uint8_t* colours = bench.Block();
  colours[0] = 63;
  // One entry is loaded, giving colour 0 a red value of 63 that the reset must remove.
  bench.Call(0x1012, 0, 1, 0, colours);
  bench.card.Reset();
  EXPECT_EQ(bench.card.Kind(), ScreenKind::Text);
  EXPECT_TRUE(bench.card.Log().empty());
  EXPECT_EQ(bench.card.Dac()[0], 0);
  const std::uint8_t* memory = bench.card.Memory();
  // The number of zero bytes equals the memory size only if no byte kept the 0x77.
  EXPECT_EQ(std::count(memory, memory + bench.card.MemorySize(), 0), bench.card.MemorySize());
}

}  // namespace
}  // namespace machine
