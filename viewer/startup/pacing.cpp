// Playback pacing and the keys: the delay set-up, the frame end (keys, then the wait for the
// frame delay) and the end of playback with its timer report.
#include "viewer/startup/pacing.h"

#include <string_view>

#include "viewer/shared/clock.h"
#include "viewer/shared/text_mode.h"

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kSpace = 0x20;
constexpr std::uint8_t kExtendedBase = 0x80;

// Keys that do not wait for the frame end after the wait: Esc and Space (and Ctrl-Break, which
// the machine reports with them) end a wait early.
constexpr std::string_view kUrgentKeys = "\x1b ";
// While paused, the machine is asked for keys this often.
constexpr std::int32_t kPausePollMs = 250;

// Frame delays of the keys "1" to "9", in ms; "0" returns to the delay playback started with.
constexpr std::int32_t kDigitDelays[9] = {0, 33, 42, 75, 125, 175, 275, 375, 500};

// An extended key arrives as 0 then its scan code; it is taken as scan + 80h below 80h, so
// that no extended key reads as a digit or Esc.
std::uint8_t ReadPlaybackKey(machine::Machine& machine) {
  const std::uint8_t key = machine.ReadKey();
  if (key != 0) return key;
  const std::uint8_t scan = machine.ReadKey();
  return scan < kExtendedBase ? static_cast<std::uint8_t>(scan + kExtendedBase) : scan;
}

void ApplyKey(ViewerContext& ctx, std::uint8_t key) {
  PacingState& pacing = ctx.pacing;
  if (key == '0') {
    pacing.FrameDelay = pacing.InitialDelay;
  } else if (key >= '1' && key <= '9') {
    pacing.FrameDelay = kDigitDelays[key - '1'];
  } else if (key == kEsc) {
    ctx.loop.StopRequested = true;
  } else if (key == kSpace) {
    pacing.Paused = !pacing.Paused;
  }
}

// All keys waiting now, in order, so the last digit typed wins; false when none was waiting.
bool ApplyWaitingKeys(ViewerContext& ctx) {
  machine::Machine& machine = ctx.machine;
  if (!machine.KeyPressed()) return false;
  do {
    ApplyKey(ctx, ReadPlaybackKey(machine));
  } while (machine.KeyPressed());
  return true;
}

// The delay counts from the end of the previous wait, so drawing time counts towards it. The
// processor is given away between clock readings; digits arriving meanwhile wait in the queue
// for the next frame end. An urgent key ends the wait early: false then, WaitStart unchanged.
bool WaitOutFrameDelay(ViewerContext& ctx) {
  machine::Machine& machine = ctx.machine;
  PacingState& pacing = ctx.pacing;
  std::int32_t now = ClockMs(machine);
  for (std::int32_t elapsed = ElapsedMs(pacing.WaitStart, now); elapsed < pacing.FrameDelay;
       elapsed = ElapsedMs(pacing.WaitStart, now)) {
    if (machine.KeyOrBreakWaiting(kUrgentKeys)) return false;
    machine.Idle(pacing.FrameDelay - elapsed);
    now = ClockMs(machine);
  }
  pacing.WaitStart = now;
  return true;
}

// The frame stays on the screen until Space comes again; digits still set the speed, and Esc
// and Ctrl-Break end at once. The time paused is not playing time, and the frame's wait starts
// again on resuming.
void StayPaused(ViewerContext& ctx) {
  machine::Machine& machine = ctx.machine;
  const std::int32_t start = ClockMs(machine);
  while (ctx.pacing.Paused && !ctx.loop.StopRequested) {
    if (!machine.KeyOrBreakWaiting(kUrgentKeys)) machine.Idle(kPausePollMs);
    ApplyWaitingKeys(ctx);
  }
  const std::int32_t now = ClockMs(machine);
  ctx.pacing.PausedMs += ElapsedMs(start, now);
  ctx.pacing.WaitStart = now;
}

}  // namespace

void TimingSetUp(ViewerContext& ctx) {
  PacingState& pacing = ctx.pacing;
  pacing.WaitStart = ClockMs(ctx.machine);
  pacing.FrameDelay = ctx.file.HeaderDelay;
  if (ctx.settings.SpeedOverride != -1) pacing.FrameDelay = ctx.settings.SpeedOverride;
  pacing.InitialDelay = pacing.FrameDelay;
  pacing.PlayStart = ClockMs(ctx.machine);
}

// The finished frame is shown first. A frame after which keys were read is not delayed, so a
// held key plays at full speed; after a pause the frame's wait is made in full.
void FrameEnd(ViewerContext& ctx) {
  ctx.machine.Present();
  bool wait = !ApplyWaitingKeys(ctx);
  while (!ctx.loop.StopRequested) {
    if (ctx.pacing.Paused) {
      StayPaused(ctx);
      wait = true;
    } else if (!wait || ctx.pacing.FrameDelay == 0 || WaitOutFrameDelay(ctx)) {
      return;
    } else {
      ApplyWaitingKeys(ctx);
    }
  }
}

void EndOfPlayback(ViewerContext& ctx) {
  const std::int32_t playTime = ElapsedMs(ctx.pacing.PlayStart, ClockMs(ctx.machine)) - ctx.pacing.PausedMs;
  RestoreTextMode(ctx.machine);
  if (ctx.settings.ShowTimer) {
    FixedString line("timer=");
    line.AppendDecimal(playTime);
    ctx.machine.WriteLine(line);
  }
  ctx.machine.Close(ctx.file.FlicFile);
}
