// The viewer's run: case map, options, the three playback buffers, PlayFlic, the end.
#include "viewer/startup/startup.h"

#include "viewer/container/frame_loop.h"
#include "viewer/context.h"
#include "viewer/decode/frame_reader.h"
#include "viewer/startup/options.h"

namespace {

std::uint8_t* AllocateBuffer(machine::Machine& machine, std::uint32_t bytes) {
  return static_cast<std::uint8_t*>(machine::AllocateOrFail(machine, bytes));
}

}  // namespace

// The processor test of a DOS build has no counterpart here: every host processor is 32-bit.
// The console is the machine's, ready before the program starts.
void RunViewer(machine::Machine& machine) {
  ViewerContext ctx(machine);
  ctx.caseMap = SetUpCaseMap(machine);
  ctx.settings = PlaybackSettings{};
  ApplyOptions(ctx);

  ctx.LineBuffer = AllocateBuffer(machine, kLineBufferSize);
  ctx.PaletteChunkBuffer = AllocateBuffer(machine, kPaletteChunkBufferSize);
  ctx.FrameDataBuffer = AllocateBuffer(machine, kFrameDataBufferSize);

  PlayFlic(ctx);

  machine.Free(ctx.FrameDataBuffer);
  machine.Free(ctx.PaletteChunkBuffer);
  machine.Free(ctx.LineBuffer);
  machine.Halt(0);
}
