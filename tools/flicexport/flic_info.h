// The facts of an animation as one JSON object: header fields, the screen the viewer chooses,
// and the frame records with their chunks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/flicexport/export_session.h"

namespace flicexport {

// `screen` is the first shown frame (null when the viewer showed none).
std::string DescribeFlic(const std::vector<std::uint8_t>& flic, const ShownFrame* screen);

}  // namespace flicexport
