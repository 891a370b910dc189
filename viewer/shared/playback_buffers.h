// The three heap buffers of playback: taken once before the first frame, given back after the last.
#pragma once

#include "viewer/records/context.h"

// LineBuffer, PaletteChunkBuffer and FrameDataBuffer, in this order; a failed allocation is
// run-time error 203.
void AllocatePlaybackBuffers(ViewerContext& ctx);
// The three buffers in reverse order.
void FreePlaybackBuffers(ViewerContext& ctx);
