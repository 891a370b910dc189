// Finding the FLIC in the viewer's own file, and the values derived from its header.
#pragma once

#include <cstdint>

#include "viewer/records/context.h"

// Opens the own file, reads the trailer and the header; ends with an "Error: " line when no
// animation is attached.
void LocateFlic(ViewerContext& ctx);
bool IsFliStyle(const FlicHeader& header);
std::int32_t FirstFramePositionOf(const FlicHeader& header, std::int32_t flicStart);
std::int32_t HeaderDelayOf(const FlicHeader& header);
