// Playback pacing and keys: timing set-up, the frame end and the end of playback.
#pragma once

#include "viewer/records/context.h"

void TimingSetUp(ViewerContext& ctx);
void FrameEnd(ViewerContext& ctx);
void EndOfPlayback(ViewerContext& ctx);
