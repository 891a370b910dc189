// Finding the FLIC in the viewer's own file, and the values derived from its header.
#pragma once

#include <cstdint>

#include "viewer/context.h"

// Opens the own file (or the FLIC file the bare viewer was given), reads the trailer and the
// header; ends with an "Error: " line saying why when there is no animation to play.
void LocateFlic(ViewerContext& ctx);
// True when the own file has an animation attached, or cannot be looked at (which playing it
// then reports). Leaves no file open and the file error state clear.
bool OwnFileHoldsAnimation(machine::Machine& machine);
bool IsFliStyle(const FlicHeader& header);
std::int32_t FirstFramePositionOf(const FlicHeader& header, std::int32_t flicStart);
std::int32_t HeaderDelayOf(const FlicHeader& header);
