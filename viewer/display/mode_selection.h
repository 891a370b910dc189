// Choosing and setting the screen mode for the animation, and the centring offsets.
#pragma once

#include "viewer/records/context.h"

void SetVgaMode(ViewerContext& ctx);
void SelectVideoMode(ViewerContext& ctx);
void ComputeCentring(ViewerContext& ctx);
