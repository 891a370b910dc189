// The playback buffers, taken from and given back to the machine's heap.
#include "viewer/shared/playback_buffers.h"

namespace {

// Takes the playback buffers through one helper that types the heap's raw pointer as bytes, and
// keeps them in the context, so playback must run between allocation and release.
std::uint8_t* AllocateBuffer(machine::Machine& machine, std::uint32_t bytes) {
  return static_cast<std::uint8_t*>(machine::AllocateOrFail(machine, bytes));
}

}  // namespace

void AllocatePlaybackBuffers(ViewerContext& ctx) {
  // The three requests come to 32,000 + 2,000 + 65,535 = 99,535 bytes.
  ctx.LineBuffer = AllocateBuffer(ctx.machine, kLineBufferSize);
  ctx.PaletteChunkBuffer = AllocateBuffer(ctx.machine, kPaletteChunkBufferSize);
  ctx.FrameDataBuffer = AllocateBuffer(ctx.machine, kFrameDataBufferSize);
}

void FreePlaybackBuffers(ViewerContext& ctx) {
  ctx.machine.Free(ctx.FrameDataBuffer);
  ctx.machine.Free(ctx.PaletteChunkBuffer);
  ctx.machine.Free(ctx.LineBuffer);
}
