// Video mode selection rule by rule, its failure lines, mode 13h and the centring offsets.
#include "viewer/display/mode_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/little_endian.h"
#include "display_support.h"

namespace {

using display_test::CallsWithAx;
using display_test::CardWith;
using display_test::Mode;
using display_test::RunOn;

// Writes four little-endian words at their places in the FLIC file header and leaves the other
// bytes as the context made them. The magic counts as an input because cases of depth 15 come out
// differently with type 0 than with the FLI and FLC types.
void SetHeader(FlicHeader& header, std::uint16_t width, std::uint16_t height, std::uint16_t depth,
               std::uint16_t magic) {
  StoreU16(header.bytes + 4, magic);
  StoreU16(header.bytes + 8, width);
  StoreU16(header.bytes + 10, height);
  StoreU16(header.bytes + 12, depth);
}

// Cards come from functions, so a table row needs only a pointer and each test builds a fresh
// card.
machine::CardConfig HostCard() { return machine::CardConfig::HostDefault(); }
// With a single 32-bit mode, the 24-bit attempts must fail first, which brings the search to its
// last truecolor fallback.
machine::CardConfig Only640x480x32() { return CardWith({Mode(0x121, 640, 480, 32)}); }
// Fails the 320x200x24 attempt but satisfies the 640x480x24 one, which stops the search at the
// second step.
machine::CardConfig Only640x480x24() { return CardWith({Mode(0x112, 640, 480, 24)}); }
// Offers a mode at each 8-bit size but none at 15, 16, 24 or 32 bits, so truecolor and hicolor
// requests run through all their attempts and fail.
machine::CardConfig EightBitOnly() {
  return CardWith({Mode(0x101, 640, 480, 8), Mode(0x103, 800, 600, 8), Mode(0x105, 1024, 768, 8)});
}
// Serves two purposes: 8-bit requests find nothing, and a hicolor request fails at 15 bits before
// it succeeds at 16.
machine::CardConfig NoEightBit() { return CardWith({Mode(0x111, 640, 480, 16), Mode(0x112, 640, 480, 24)}); }

// A mode was set and the run went on to its normal end.
struct Chosen {
  bool useVesa;
  std::uint16_t mode;
  // offsetX counts bytes and offsetY counts lines. Screen and picture are halved separately before
  // subtracting, which decides odd widths: 319 on 640 gives 320 - 159 = 161, and 321 gives 320 -
  // 160 = 160. The column is then scaled by the pixel size, so 321 wide at 4 bytes per pixel
  // expects 160 * 4 = 640. Halving the difference instead would give 159 for width 321.
  std::uint16_t screenWidth, screenHeight, bytesPerPixel, offsetX, offsetY;
};

struct SelectionCase {
  const char* name;
  std::uint16_t width, height, depth, magic;
  machine::CardConfig (*card)();
  // Empty: the selection succeeds with `chosen`; otherwise the only console line, exit code 1.
  const char* failureLine;
  std::size_t searches;  // FindVesaMode calls made (one controller call each)
  Chosen chosen;
};

void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.name; }

class SelectVideoModeRule : public testing::TestWithParam<SelectionCase> {};

TEST_P(SelectVideoModeRule, ChoosesTheModeOrEndsWithItsLine) {
  const SelectionCase& c = GetParam();
  machine::HeadlessMachine machine(c.card());
  ViewerContext ctx(machine);
  SetHeader(ctx.flicHeader, c.width, c.height, c.depth, c.magic);
  const int exitCode = RunOn(machine, ctx, [](ViewerContext& v) {
    SelectVideoMode(v);
    ComputeCentring(v);
  });
  EXPECT_EQ(CallsWithAx(machine, 0x4F00).size(), c.searches);

  if (c.failureLine[0] != '\0') {
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(machine.ConsoleLines(), std::vector<std::string>{c.failureLine});
    // No graphics mode was set: a fatal error ("Error: ...") asks the BIOS for the mode, which
    // is text mode 3, and the user's screen stays as it was.
    const bool fatal = std::string_view(c.failureLine).starts_with("Error: ");
    EXPECT_EQ(CallsWithAx(machine, 0x0F00).size(), fatal ? 1u : 0u);
    EXPECT_TRUE(CallsWithAx(machine, 0x0003).empty());
    return;
  }
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(machine.ConsoleLines().empty());
  const DisplayState& d = ctx.display;
  EXPECT_EQ(d.UseVesa, c.chosen.useVesa);
  EXPECT_EQ(machine.Card().ModeNumber(), c.chosen.mode);
  EXPECT_EQ(d.ScreenWidth, c.chosen.screenWidth);
  EXPECT_EQ(d.ScreenHeight, c.chosen.screenHeight);
  EXPECT_EQ(d.BytesPerPixel, c.chosen.bytesPerPixel);
  EXPECT_EQ(d.OffsetX, c.chosen.offsetX);
  EXPECT_EQ(d.OffsetY, c.chosen.offsetY);
  EXPECT_EQ(d.Window, machine.Card().WindowA());
}

constexpr std::uint16_t kFli = kMagicFli;
constexpr std::uint16_t kFlc = kMagicFlc;

INSTANTIATE_TEST_SUITE_P(
    Rules, SelectVideoModeRule,
    testing::Values(
        // Truecolor up to 320x200: 320x200x24 first, then 640x480 at 24 and at 32 bits.
        SelectionCase{
            "Truecolor320x200", 320, 200, 24, kFlc, HostCard, "", 1, {true, 0x10F, 320, 200, 3, 0, 0}},
        SelectionCase{"Truecolor320x200On640x480x24",
                      320,
                      200,
                      24,
                      kFlc,
                      Only640x480x24,
                      "",
                      2,
                      {true, 0x112, 640, 480, 3, 480, 140}},
        SelectionCase{"Truecolor320x200On640x480x32",
                      320,
                      200,
                      24,
                      kFlc,
                      Only640x480x32,
                      "",
                      3,
                      {true, 0x121, 640, 480, 4, 640, 140}},
        SelectionCase{"TruecolorSmallWithoutModes",
                      100,
                      100,
                      24,
                      kFlc,
                      EightBitOnly,
                      "Error: Can't set truecolor graphics mode.",
                      3,
                      {}},
        // Truecolor up to 640x480: 640x480 at 24 bits, then at 32 bits.
        SelectionCase{
            "Truecolor640x480", 640, 480, 24, kFlc, HostCard, "", 1, {true, 0x112, 640, 480, 3, 0, 0}},
        SelectionCase{"Truecolor321x200On640x480x32",
                      321,
                      200,
                      24,
                      kFlc,
                      Only640x480x32,
                      "",
                      2,
                      {true, 0x121, 640, 480, 4, 640, 140}},
        SelectionCase{"Truecolor640x480WithoutModes",
                      640,
                      480,
                      24,
                      kFlc,
                      EightBitOnly,
                      "Error: Can't set truecolor graphics mode.",
                      2,
                      {}},
        // Truecolor larger than 640x480: "Can't start WbyH in 24-bit.", with no VBE call at all.
        SelectionCase{
            "Truecolor800x600", 800, 600, 24, kFlc, HostCard, "Can't start 800by600 in 24-bit.", 0, {}},
        SelectionCase{
            "Truecolor641x480", 641, 480, 24, kFlc, HostCard, "Can't start 641by480 in 24-bit.", 0, {}},
        // Hicolor up to 640x480: 640x480 at 15 bits first, then at 16 bits.
        SelectionCase{
            "Hicolor640x480", 640, 480, 16, kFlc, HostCard, "", 1, {true, 0x110, 640, 480, 2, 0, 0}},
        SelectionCase{
            "Hicolor16On16Only", 320, 200, 16, kFlc, NoEightBit, "", 2, {true, 0x111, 640, 480, 2, 320, 140}},
        SelectionCase{
            "Depth15WithTypeZero", 640, 480, 15, 0, HostCard, "", 1, {true, 0x110, 640, 480, 2, 0, 0}},
        SelectionCase{"HicolorWithoutModes",
                      640,
                      480,
                      16,
                      kFlc,
                      EightBitOnly,
                      "Error: Can't set hicolor graphics mode.",
                      2,
                      {}},
        // Hicolor up to 800x600: 800x600 at 15 bits, then at 16 bits.
        SelectionCase{
            "Hicolor800x600", 800, 600, 16, kFlc, HostCard, "", 1, {true, 0x113, 800, 600, 2, 0, 0}},
        SelectionCase{
            "Hicolor641x480", 641, 480, 16, kFlc, HostCard, "", 1, {true, 0x113, 800, 600, 2, 160, 60}},
        SelectionCase{"Hicolor800x600WithoutModes",
                      800,
                      600,
                      16,
                      kFlc,
                      EightBitOnly,
                      "Error: Can't set hicolor graphics mode.",
                      2,
                      {}},
        // Hicolor larger than 800x600, or depth 15 in a file whose type word is not 0: a bare line.
        SelectionCase{
            "Hicolor801x600", 801, 600, 16, kFlc, HostCard, "Can't set hicolor graphics mode.", 0, {}},
        SelectionCase{
            "Depth15InFlc", 320, 200, 15, kFlc, HostCard, "Can't set hicolor graphics mode.", 0, {}},
        SelectionCase{
            "Depth15InFli", 320, 200, 15, kFli, HostCard, "Can't set hicolor graphics mode.", 0, {}},
        // Every other depth plays as 8 bits; exactly 320x200 plays on mode 13h.
        SelectionCase{"Vga320x200", 320, 200, 8, kFli, HostCard, "", 0, {false, 0x13, 320, 200, 1, 0, 0}},
        SelectionCase{
            "Depth32At320x200IsVga", 320, 200, 32, kFlc, HostCard, "", 0, {false, 0x13, 320, 200, 1, 0, 0}},
        // 8 bits up to 640x480: 640x480x8, or the bare line "Can't start SVGA graphics mode."
        SelectionCase{
            "Svga321x200", 321, 200, 8, kFli, HostCard, "", 1, {true, 0x101, 640, 480, 1, 160, 140}},
        SelectionCase{
            "Svga319x200", 319, 200, 8, kFli, HostCard, "", 1, {true, 0x101, 640, 480, 1, 161, 140}},
        SelectionCase{"SvgaZeroSize", 0, 0, 8, kFlc, HostCard, "", 1, {true, 0x101, 640, 480, 1, 320, 240}},
        SelectionCase{"Svga640x480", 640, 480, 8, kFlc, HostCard, "", 1, {true, 0x101, 640, 480, 1, 0, 0}},
        SelectionCase{"Svga640x480WithoutMode",
                      640,
                      480,
                      8,
                      kFlc,
                      NoEightBit,
                      "Can't start SVGA graphics mode.",
                      1,
                      {}},
        // 8 bits up to 800x600: 800x600x8.
        SelectionCase{"Svga800x600", 800, 600, 8, kFlc, HostCard, "", 1, {true, 0x103, 800, 600, 1, 0, 0}},
        SelectionCase{"Svga641x480", 641, 480, 8, kFlc, HostCard, "", 1, {true, 0x103, 800, 600, 1, 80, 60}},
        SelectionCase{"Svga800x600WithoutMode",
                      800,
                      600,
                      8,
                      kFlc,
                      NoEightBit,
                      "Error: Can't set SVGA graphics mode.",
                      1,
                      {}},
        // 8 bits up to 1024x768: 1024x768x8.
        SelectionCase{"Svga1024x768", 1024, 768, 8, kFlc, HostCard, "", 1, {true, 0x105, 1024, 768, 1, 0, 0}},
        SelectionCase{"Svga1024x768WithoutMode",
                      1024,
                      768,
                      8,
                      kFlc,
                      NoEightBit,
                      "Error: Can't set SVGA graphics mode.",
                      1,
                      {}},
        // 8 bits larger than 1024x768: "Can't start correct graphics mode."
        SelectionCase{
            "Svga1025x768", 1025, 768, 8, kFlc, HostCard, "Can't start correct graphics mode.", 0, {}},
        SelectionCase{
            "Svga1024x769", 1024, 769, 8, kFlc, HostCard, "Can't start correct graphics mode.", 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SelectVideoMode, StoresEachScreenSizeBeforeItsAttempt) {
  // The 320x200x24 attempt fails and the 640x480 ones follow; a failing controller makes every
  // attempt fail after setting its mode, so the last size stored is visible after the error.
  machine::CardConfig config = HostCard();
  config.controllerFails = true;
  machine::HeadlessMachine machine(config);
  ViewerContext ctx(machine);
  SetHeader(ctx.flicHeader, 320, 200, 24, kFlc);
  const int exitCode = RunOn(machine, ctx, SelectVideoMode);
  EXPECT_EQ(exitCode, 1);
  EXPECT_EQ(ctx.display.ScreenWidth, 640);
  EXPECT_EQ(ctx.display.ScreenHeight, 480);
  EXPECT_TRUE(ctx.display.UseVesa);
  const auto sets = CallsWithAx(machine, 0x4F02);
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0].bx, 0x10F);
  EXPECT_EQ(sets[1].bx, 0x112);
  EXPECT_EQ(sets[2].bx, 0x121);
  EXPECT_EQ(machine.ConsoleLines(), std::vector<std::string>{"Error: Can't set truecolor graphics mode."});
  // A graphics mode is active: the message comes in text mode.
  EXPECT_EQ(CallsWithAx(machine, 0x0003).size(), 1u);
  EXPECT_EQ(machine.Card().Kind(), machine::ScreenKind::Text);
}

TEST(ComputeCentring, LeavesTheVgaPathAtZero) {
  machine::HeadlessMachine machine;
  ViewerContext ctx(machine);
  // The picture is deliberately smaller than the screen. Centring it would give 160 - 50 = 110 and
  // 100 - 25 = 75, so zeros prove that the calculation was skipped. UseVesa keeps its initial
  // value here, and the screen fields are filled in by hand because no mode is set.
  SetHeader(ctx.flicHeader, 100, 50, 8, kFlc);
  ctx.display.ScreenWidth = 320;
  ctx.display.ScreenHeight = 200;
  ctx.display.BytesPerPixel = 1;
  ComputeCentring(ctx);
  EXPECT_EQ(ctx.display.OffsetX, 0);
  EXPECT_EQ(ctx.display.OffsetY, 0);
}

TEST(SetVgaMode, SetsMode13hAndItsScreen) {
  machine::HeadlessMachine machine;
  ViewerContext ctx(machine);
  RunOn(machine, ctx, SetVgaMode);
  // A single logged call means that the mode is set without any VESA query. AX 0x0013 is BIOS
  // function 0 with mode 13h in the low byte.
  ASSERT_EQ(machine.Card().Log().size(), 1u);
  EXPECT_EQ(machine.Card().Log()[0].ax, 0x0013);
  EXPECT_EQ(machine.Card().Kind(), machine::ScreenKind::Vga);
  EXPECT_EQ(ctx.display.ScreenWidth, 320);
  EXPECT_EQ(ctx.display.ScreenHeight, 200);
  EXPECT_EQ(ctx.display.BytesPerPixel, 1);
  EXPECT_EQ(ctx.display.Window, machine.Card().WindowA());
}

}  // namespace
