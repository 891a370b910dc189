// Finding the FLIC in the viewer's own file, and the values derived from its header.
#pragma once

#include <cstdint>
#include <string_view>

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

// Opens the own file (or the FLIC file the bare viewer was given), reads the trailer and the
// header; ends with an "Error: " line saying why when there is no animation to play.
void LocateFlic(ViewerContext& ctx);
// True when the own file has an animation attached, or cannot be looked at (which playing it
// then reports). Leaves no file open and the file error state clear.
bool OwnFileHoldsAnimation(machine::Machine& machine);
// The bare viewer, with no animation attached, plays a FLIC file named as its first parameter:
// takes that name into the settings and returns 2, the index of the first option; otherwise 1.
std::uint16_t TakeFlicName(ViewerContext& ctx);
// The file's test that "anivu FILE" and the web viewer page make of a file they are given: the
// header's magic is AF11h, AF12h or 0 (which plays under the FLC rules), and frame record 0,
// where the file holds its first 6 bytes (null: it does not), is a frame (F1FAh) or a prefix
// record (F100h). A self-viewing program's animation is played without this test.
bool IsFlicAnimation(const FlicHeader& header, const std::uint8_t* firstRecord);
// Frame record 0's offset from the FLIC's first byte.
std::uint32_t FirstRecordOffset(const FlicHeader& header);
// "Error: NAME is not a FLIC animation." and the error exit.
[[noreturn]] void NotAFlic(machine::Machine& machine, const std::string_view& name);
// The name the animation's messages give: the bare viewer's FLIC file, or the own file.
std::string_view AnimationName(ViewerContext& ctx);
bool IsFliStyle(const FlicHeader& header);
std::int32_t FirstFramePositionOf(const FlicHeader& header, std::int32_t flicStart);
std::int32_t HeaderDelayOf(const FlicHeader& header);
