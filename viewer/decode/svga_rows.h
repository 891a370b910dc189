// The walk over the frame's rows shared by the SVGA full-frame decoders.
#pragma once

#include <cstdint>

#include "viewer/display/banking.h"
#include "viewer/records/context.h"

// Decodes one animation row into row[0...limit) and returns how many of its first bytes hold the
// row; the frame walk writes that many to the screen when `row` is LineBuffer.
using FrameRowDecoder = std::uint32_t (*)(ViewerContext& ctx, std::uint8_t* row, std::uint32_t limit);

// The full-frame row walk on VESA screens (FLI_COPY, BYTE_RUN, DEEP_BRUN, BLACK): the frame's
// rows top to bottom. A row in one bank is decoded straight into the window, cut at the window's
// end; a row that crosses a bank boundary is decoded into LineBuffer, cut to the whole pixels the
// buffer holds, and written across the boundary.
void WalkFrameRows(ViewerContext& ctx, FrameRowDecoder decodeRow);
