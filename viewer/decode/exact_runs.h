// Run-length packets decoded into their row exactly, the pixel format taken at run time: the
// packets near the end of a load, those past the row's limit and the rows too long for the row
// buffer with slack, few beside the rest.
#pragma once

#include <cstdint>

#include "viewer/decode/block_stores.h"
#include "viewer/decode/run_rows.h"
#include "viewer/records/context.h"

// The largest count of values in a packet (a literal of count -128).
inline constexpr std::uint32_t kMostValues = 128;

// `bytes` bytes of the pixel `value` repeated, in the format's pixels; the last may be cut. Bytes
// (BYTE_RUN's long runs, a fill of the library's) inline, wider pixels by the one copy of their
// fills.
inline void StoreRun(std::uint8_t* destination, const std::uint8_t* value, RunFormat format,
                     std::uint32_t bytes) {
  if (format.pixelBytes == 1) {
    FillPixelPattern<1, 1>(destination, value, bytes);
  } else {
    FillPixelsOutOfLine(destination, value, format.pixelBytes, bytes);
  }
}

// The first `bytes` bytes of literal values, widened where the format widens 3 bytes to 4.
inline void StoreLiteral(std::uint8_t* destination, const std::uint8_t* values, RunFormat format,
                         std::uint32_t bytes) {
  StorePixels(destination, values, format.valueBytes != format.pixelBytes, bytes);
}

// The row's last `packets` packets from `column` on, into out[0...limit), stored exactly; returns
// the column after the last value. Packets wholly in the loaded bytes are read straight out of
// FrameDataBuffer, the one that reaches the end of a load through the reader, which refills.
std::uint32_t DecodeExactRuns(ViewerContext& ctx, std::uint8_t* out, std::uint32_t limit,
                              std::uint32_t column, std::uint32_t packets, RunFormat format);
