// BLACK: the animation's frame area set to 0 and nothing else, on the SVGA and VGA paths.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/decode_svga/svga_support.h"
#include "viewer/decode/chunk_decoders.h"

namespace svga_test {
namespace {

struct BlackCase {
  const char* name;
  // The fourth and fifth values place the frame, in bytes across and rows down; they are left out
  // when the frame starts at the top left.
  Screen screen;
  std::uint16_t width;
  std::uint16_t height;
};

class BlackFrames : public testing::TestWithParam<BlackCase> {};

TEST_P(BlackFrames, ClearOnlyTheFrameArea) {
  const BlackCase& c = GetParam();
  DecoderRig player;
  // The fill is nonzero so that a zero can only come from the decoder, and the marker chunk behind
  // BLACK takes effect only if reading resumes at the right place.
  player.SetUp(c.screen, OneFrame(c.width, c.height, 8, {flicwriter::Black(), Marker(3, 3, 3)}), 0xEE);
  ASSERT_EQ(player.Play(), 0);
  const Picture frame = player.Frame();
  EXPECT_EQ(frame.pixels, Bytes(frame.pixels.size(), 0));
  EXPECT_EQ(player.ChangedOutsideFrame(), 0u);
  EXPECT_TRUE(DacEntry0Is(player, 3, 3, 3));
}

// The whole-screen cases cross many bank boundaries: 1024 x 768 bytes fill exactly 12 banks of
// 65,536.
INSTANTIATE_TEST_SUITE_P(Black, BlackFrames,
                         testing::Values(BlackCase{"CentredOn640x480x8", {8, 640, 480, 160, 140}, 320, 200},
                                         BlackCase{"Whole1024x768x8", {8, 1024, 768}, 1024, 768},
                                         BlackCase{"CentredOn640x480x24", {24, 640, 480, 600, 100}, 400, 300},
                                         BlackCase{"Whole640x480x32", {32, 640, 480}, 640, 480}),
                         [](const testing::TestParamInfo<BlackCase>& info) { return info.param.name; });

TEST(Black, ClearsTheVgaScreen) {
  DecoderRig player;
  machine::VideoRegs regs;
  regs.ax = 0x0013;
  player.machine.VideoBios(regs, nullptr);
  // DecodeBlack is called directly here, without Play, so the test sets the display fields and the
  // header's width and height itself.
  player.ctx.display.UseVesa = false;
  player.ctx.display.BytesPerPixel = 1;
  std::uint8_t* screen = player.machine.WindowA();
  // Filled after the mode set, which may itself clear the screen.
  std::memset(screen, 0xEE, 65536);
  StoreU16(player.ctx.flicHeader.bytes + 8, 320);
  StoreU16(player.ctx.flicHeader.bytes + 10, 200);
  DecodeBlack(player.ctx);
  EXPECT_EQ(Bytes(screen, screen + 64000), Bytes(64000, 0));
  // 320 x 200 is 64,000 bytes, so the window's last 1,536 must keep the fill.
  EXPECT_EQ(Bytes(screen + 64000, screen + 65536), Bytes(1536, 0xEE));
}

}  // namespace
}  // namespace svga_test
