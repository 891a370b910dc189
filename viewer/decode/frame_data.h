// The frame data reader: the body of the current frame, loaded into FrameDataBuffer part by part.
// A fetch that runs past the frame's data or the FLIC's end stops decoding of the frame (the
// guard in DecodeFrameGuarded), so no byte that is not in the file is ever decoded.
#pragma once

#include <cstdint>
#include <cstring>

#include "viewer/records/context.h"

void BeginFrameData(ViewerContext& ctx);
void RefillFrameData(ViewerContext& ctx);
[[noreturn]] void EndOfFrameData(ViewerContext& ctx);
void FetchBlock(ViewerContext& ctx, std::uint8_t* destination, std::uint16_t count);
void SkipBytes(ViewerContext& ctx, std::uint16_t count);

// Runs one frame path; false when it stopped because the frame's data ran out.
bool DecodeFrameGuarded(ViewerContext& ctx, void (*framePath)(ViewerContext&));

inline std::uint8_t FetchByte(ViewerContext& ctx) {
  FrameReader& r = ctx.reader;
  if (r.position >= r.fill) {
    RefillFrameData(ctx);
    if (r.fill == 0) EndOfFrameData(ctx);
  }
  return ctx.FrameDataBuffer[r.position++];
}

inline std::uint16_t FetchWord(ViewerContext& ctx) {
  FrameReader& r = ctx.reader;
  if (r.position + 1 < r.fill) {
    const std::uint8_t* p = ctx.FrameDataBuffer + r.position;
    r.position += 2;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
  }
  const std::uint8_t low = FetchByte(ctx);
  const std::uint8_t high = FetchByte(ctx);
  return static_cast<std::uint16_t>(low | (high << 8));
}

// Bytes that direct access may read at `position` without a refill.
inline std::int32_t LoadedBytesLeft(const FrameReader& r) { return r.fill - r.position; }
