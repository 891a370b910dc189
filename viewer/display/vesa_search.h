// The VESA mode search.
#pragma once

#include <cstdint>

#include "viewer/records/context.h"

// Declares a register-level VBE call and a mode lookup by depth and size, both given the run's
// context.
bool VbeCall(ViewerContext& ctx, std::uint8_t function, std::uint16_t bx, std::uint16_t cx, std::uint16_t dx,
             std::uint8_t* buffer);
bool FindVesaMode(ViewerContext& ctx, std::uint16_t bitsPerPixel, std::uint16_t width, std::uint16_t height);
