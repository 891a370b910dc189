// The frame loop: places each frame record in the file, reads and tests its header, has the
// frame drawn and paced, and wraps after the ring frame to record 1, counting passes.
#include "viewer/container/frame_loop.h"

#include "viewer/container/frame_header_report.h"
#include "viewer/container/self_location.h"
#include "viewer/decode/chunk_decoders.h"
#include "viewer/decode/frame_data.h"
#include "viewer/display/mode_selection.h"
#include "viewer/shared/messages.h"
#include "viewer/startup/error_handler.h"
#include "viewer/startup/pacing.h"

namespace {

constexpr std::int32_t kFrameHeaderSize = 16;
constexpr std::int32_t kEmptyPassIdleMs = 10;

// File positions add in 32 bits and wrap, as the 32-bit record sizes give them.
std::int32_t Advance(std::int32_t position, std::int32_t size) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(position) + static_cast<std::uint32_t>(size));
}

// Where the record FrameIndex names lies. Record 0 is at the first frame position; record 1 on
// the first pass behind record 0 (FLC files: behind it at oframe1, whatever oframe2 says) and
// at that restart position on every later pass; every other record follows the previous one.
std::int32_t PlaceRecord(ViewerContext& ctx) {
  LoopState& loop = ctx.loop;
  if (loop.FrameIndex == 0) return ctx.file.FirstFramePosition;
  std::int32_t next = Advance(loop.FramePosition, ctx.frameHeader.size());
  if (loop.FrameIndex == 1) {
    if (loop.PassCount == 0) {
      loop.RestartPosition = next;
      const std::uint16_t magic = ctx.flicHeader.magic();
      if (magic != kMagicFli && magic != 0 && loop.SecondFramePosition != 0) {
        loop.RestartPosition = loop.SecondFramePosition;
      }
    }
    next = loop.RestartPosition;
  }
  loop.FramePosition = next;
  return next;
}

// Reads the 16-byte header of the record at `position` into FrameHeader. False, with the
// record untouched, when the header does not lie whole in the FLIC's data: such a record ends
// the pass, so no byte outside the animation and no stale header byte is ever used.
bool ReadFrameHeader(ViewerContext& ctx, std::int32_t position) {
  machine::Machine& machine = ctx.machine;
  const AnimationFile& file = ctx.file;
  if (position < file.FlicStart || std::int64_t{position} + kFrameHeaderSize > file.FlicEnd) return false;
  // Record 0 is always sought; later records only when the file does not already stand there.
  if (ctx.loop.FrameIndex == 0 || machine.FilePos(file.FlicFile) != position)
    machine.Seek(file.FlicFile, position);
  std::uint8_t bytes[kFrameHeaderSize];
  std::uint32_t delivered = 0;
  machine.Read(file.FlicFile, bytes, kFrameHeaderSize, &delivered);
  if (delivered != kFrameHeaderSize) return false;
  for (std::int32_t i = 0; i < kFrameHeaderSize; ++i) ctx.frameHeader.bytes[i] = bytes[i];
  return true;
}

// The FLIC's data ends in the current record: the first such record is the one the warning at
// the end names.
void NoteCut(ViewerContext& ctx) {
  if (ctx.loop.CutFrame < 0) ctx.loop.CutFrame = ctx.loop.FrameIndex;
}

// Loads the body, tests the magic and has the frame drawn by the active display's path. The
// record at `position` is cut when it runs past the FLIC's data by more than its last byte (the
// pad byte that evens a record's size) or a chunk ran past the data.
void PlayRecord(ViewerContext& ctx, std::int32_t position) {
  BeginFrameData(ctx);
  if (ctx.frameHeader.magic() != kFrameMagic) ReportBadFrameHeader(ctx);
  if (ctx.loop.FrameIndex == 0) {
    ctx.loop.SecondFramePosition = Advance(ctx.file.FirstFramePosition, ctx.frameHeader.size());
  }
  const bool whole = DecodeFrameGuarded(ctx, ctx.display.UseVesa ? DecodeSvgaFrame : DecodeVgaFrame);
  const std::int64_t missing = std::int64_t{position} + ctx.frameHeader.size() - ctx.file.FlicEnd;
  if (missing > 1 || (ctx.reader.fileEnded && !whole)) NoteCut(ctx);
}

// A record whose header the FLIC does not hold whole: the data ends in it (or before it) unless
// it is the ring frame, missing altogether, or lies outside the FLIC.
void NoteMissingRecord(ViewerContext& ctx, std::int32_t position) {
  const AnimationFile& file = ctx.file;
  if (position < file.FlicStart) return;
  if (position < file.FlicEnd || ctx.loop.FrameIndex < ctx.flicHeader.frames()) NoteCut(ctx);
}

// After the ring frame, or at a record the FLIC does not hold: back to record 1, one pass more.
void EndPass(ViewerContext& ctx) {
  LoopState& loop = ctx.loop;
  loop.FrameIndex = 1;
  loop.PassCount = Advance(loop.PassCount, 1);
  if (loop.PassCount == ctx.settings.LoopLimit) loop.StopRequested = true;
}

[[noreturn]] void NoFirstFrame(ViewerContext& ctx) {
  FatalError(ctx, AnimationName(ctx), ": the animation holds no frame.");
}

// Once playback has ended: the one line that says the animation was not all there.
void ReportCut(ViewerContext& ctx) {
  FixedString rest(" is cut short: the file ends in frame ");
  rest.AppendDecimal(ctx.loop.CutFrame).Append(" of ").AppendDecimal(ctx.flicHeader.frames()).Append('.');
  ctx.machine.WriteText("Warning: ");
  ctx.machine.WriteText(AnimationName(ctx));
  ctx.machine.WriteLine(rest);
}

void SetUpPlayback(ViewerContext& ctx) {
  InstallRunErrorHandler(ctx);
  ComputeCentring(ctx);
  ctx.loop.FrameIndex = 0;
  ctx.loop.StopRequested = false;
  ctx.loop.FramePosition = ctx.file.HeaderEnd;
  ctx.file.FirstFramePosition = FirstFramePositionOf(ctx.flicHeader, ctx.file.FlicStart);
  ctx.file.HeaderDelay = HeaderDelayOf(ctx.flicHeader);
  TimingSetUp(ctx);
  ctx.loop.PassCount = 0;
  ctx.loop.CutFrame = -1;
}

}  // namespace

void PlayFlic(ViewerContext& ctx) {
  LocateFlic(ctx);
  SelectVideoMode(ctx);
  RunFrameLoop(ctx);
}

// A pass that finds no record it can read still runs one frame end, so Esc and the loop limit
// act on the picture left on the screen.
void RunFrameLoop(ViewerContext& ctx) {
  SetUpPlayback(ctx);
  LoopState& loop = ctx.loop;
  const std::int32_t frames = ctx.flicHeader.frames();
  bool passShowedFrame = false;
  while (!loop.StopRequested) {
    const std::int32_t position = PlaceRecord(ctx);
    const bool recordRead = ReadFrameHeader(ctx, position);
    if (recordRead) {
      PlayRecord(ctx, position);
      FrameEnd(ctx);
      passShowedFrame = true;
      ++loop.FrameIndex;
    } else {
      if (loop.FrameIndex == 0) NoFirstFrame(ctx);
      NoteMissingRecord(ctx, position);
      if (!passShowedFrame) {
        FrameEnd(ctx);
        // Nothing was drawn and no wait may follow: give the processor away instead of spinning.
        if (ctx.pacing.FrameDelay <= 0) ctx.machine.Idle(kEmptyPassIdleMs);
      }
    }
    // The ring frame has been shown, or the FLIC holds no further record: the pass ends.
    if (!recordRead || loop.FrameIndex > frames) {
      EndPass(ctx);
      passShowedFrame = false;
    }
  }
  EndOfPlayback(ctx);
  if (loop.CutFrame >= 0) ReportCut(ctx);
}
