// Finding the FLIC in the viewer's own file, and the values derived from its header.
#pragma once

#include <cstdint>

#include "viewer/records/context.h"

inline constexpr std::int32_t kTrailerSize = 4;

// Where a self-viewing file keeps its animation: from the trailer's value up to the trailer.
struct FlicPlace {
  std::int32_t start = 0;
  std::int32_t end = 0;
};

// The trailer rule: the place that the 4 bytes at `trailer` (the file's last) give in a file of
// `fileSize` bytes, or false when that place holds no FLIC header. A self-viewing file has the
// viewer in front of the animation, so a real trailer is never 0; the bare viewer's executable
// ends in zero bytes.
bool FlicPlaceFromTrailer(std::int64_t fileSize, const std::uint8_t* trailer, FlicPlace& place);

// Opens the own file, reads the trailer and the header; ends with an "Error: " line when no
// animation is attached.
void LocateFlic(ViewerContext& ctx);
bool IsFliStyle(const FlicHeader& header);
std::int32_t FirstFramePositionOf(const FlicHeader& header, std::int32_t flicStart);
std::int32_t HeaderDelayOf(const FlicHeader& header);
