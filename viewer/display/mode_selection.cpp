// Choosing the screen mode from the animation's size and depth, setting mode 13h, and the
// centring offsets of an animation smaller than the screen.
#include "viewer/display/mode_selection.h"

#include <span>

#include "common/fixed_string.h"
#include "viewer/display/vesa_search.h"
#include "viewer/shared/error_exit.h"
#include "viewer/shared/messages.h"

namespace {

// One call of FindVesaMode; the screen size is the attempt's resolution.
struct Attempt {
  std::uint16_t bitsPerPixel;
  std::uint16_t width;
  std::uint16_t height;
};

// Truecolor is tried at 24 bits before 32, hicolor at 15 bits before 16.
constexpr Attempt kTruecolorUpTo320[] = {{24, 320, 200}, {24, 640, 480}, {32, 640, 480}};
constexpr Attempt kTruecolorUpTo640[] = {{24, 640, 480}, {32, 640, 480}};
constexpr Attempt kHicolorUpTo640[] = {{15, 640, 480}, {16, 640, 480}};
constexpr Attempt kHicolorUpTo800[] = {{15, 800, 600}, {16, 800, 600}};
constexpr Attempt kSvgaUpTo640[] = {{8, 640, 480}};
constexpr Attempt kSvgaUpTo800[] = {{8, 800, 600}};
constexpr Attempt kSvgaUpTo1024[] = {{8, 1024, 768}};

// True once an attempt has set its mode; the screen size is stored just before each attempt.
bool TryVesaModes(ViewerContext& ctx, std::span<const Attempt> attempts) {
  ctx.display.UseVesa = true;
  for (const Attempt& attempt : attempts) {
    ctx.display.ScreenWidth = attempt.width;
    ctx.display.ScreenHeight = attempt.height;
    if (FindVesaMode(ctx, attempt.bitsPerPixel, attempt.width, attempt.height)) return true;
  }
  return false;
}

// The failures reported as a bare line: no "Error: " prefix and no switch to text mode.
[[noreturn]] void EndWithLine(ViewerContext& ctx, std::string_view line) {
  ctx.machine.WriteLine(line);
  ExitWithError(ctx.machine);
}

void SetVesaOrFail(ViewerContext& ctx, std::span<const Attempt> attempts, std::string_view fatalMessage) {
  if (!TryVesaModes(ctx, attempts)) FatalError(ctx, fatalMessage);
}

}  // namespace

void SetVgaMode(ViewerContext& ctx) {
  DisplayState& d = ctx.display;
  d.ScreenWidth = 320;
  d.ScreenHeight = 200;
  machine::VideoRegs regs;
  regs.ax = 0x0013;
  ctx.machine.VideoBios(regs, nullptr);
  d.BytesPerPixel = 1;
  d.BytesPerLine = 320;
  d.Window = ctx.machine.WindowA();
}

void SelectVideoMode(ViewerContext& ctx) {
  const std::uint16_t w = ctx.flicHeader.width();
  const std::uint16_t h = ctx.flicHeader.height();
  const std::uint16_t depth = ctx.flicHeader.depth();
  // Depth 15 counts as hicolor only in files whose type word is 0.
  const bool hicolor = depth == 16 || (depth == 15 && ctx.flicHeader.magic() == 0);
  ctx.display.UseVesa = false;

  if (depth == 24) {
    if (w <= 320 && h <= 200)
      return SetVesaOrFail(ctx, kTruecolorUpTo320, "Can't set truecolor graphics mode.");
    if (w <= 640 && h <= 480)
      return SetVesaOrFail(ctx, kTruecolorUpTo640, "Can't set truecolor graphics mode.");
    FixedString line("Can't start ");
    line.AppendDecimal(w).Append("by").AppendDecimal(h).Append(" in 24-bit.");
    EndWithLine(ctx, line);
  }
  if (hicolor && w <= 640 && h <= 480)
    return SetVesaOrFail(ctx, kHicolorUpTo640, "Can't set hicolor graphics mode.");
  if (hicolor && w <= 800 && h <= 600)
    return SetVesaOrFail(ctx, kHicolorUpTo800, "Can't set hicolor graphics mode.");
  if (depth == 15 || depth == 16) EndWithLine(ctx, "Can't set hicolor graphics mode.");

  // Every other depth plays as 8 bits per pixel; only exactly 320x200 uses mode 13h.
  if (w == 320 && h == 200) return SetVgaMode(ctx);
  if (w <= 640 && h <= 480) {
    if (!TryVesaModes(ctx, kSvgaUpTo640)) EndWithLine(ctx, "Can't start SVGA graphics mode.");
    return;
  }
  if (w <= 800 && h <= 600) return SetVesaOrFail(ctx, kSvgaUpTo800, "Can't set SVGA graphics mode.");
  if (w <= 1024 && h <= 768) return SetVesaOrFail(ctx, kSvgaUpTo1024, "Can't set SVGA graphics mode.");
  EndWithLine(ctx, "Can't start correct graphics mode.");
}

void ComputeCentring(ViewerContext& ctx) {
  DisplayState& d = ctx.display;
  if (!d.UseVesa) return;
  const std::uint16_t w = ctx.flicHeader.width();
  const std::uint16_t h = ctx.flicHeader.height();
  // Each size is halved on its own, so an odd width lands one pixel right of the exact centre.
  d.OffsetX = 0;
  if (w < d.ScreenWidth) {
    d.OffsetX = static_cast<std::uint16_t>((d.ScreenWidth / 2 - w / 2) * d.BytesPerPixel);
  }
  d.OffsetY = 0;
  if (h < d.ScreenHeight) d.OffsetY = static_cast<std::uint16_t>(d.ScreenHeight / 2 - h / 2);
}
