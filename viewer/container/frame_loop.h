// PlayFlic: locate the animation, choose the screen, then play the frame records in order.
#pragma once

#include "viewer/records/context.h"

void PlayFlic(ViewerContext& ctx);
// The set-up and frame loop after mode selection.
void RunFrameLoop(ViewerContext& ctx);
