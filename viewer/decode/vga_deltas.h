// The delta chunks of the VGA 320x200 frame path, decoded onto the rows of segment A000h.
#pragma once

#include "viewer/records/context.h"

void DecodeDeltaFliVga(ViewerContext& ctx);
void DecodeDeltaFlcVga(ViewerContext& ctx);
