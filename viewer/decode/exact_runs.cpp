// DecodeExactRuns: run-length packets stored exactly, one copy for every pixel format.
#include "viewer/decode/exact_runs.h"

#include <algorithm>

#include "viewer/decode/frame_data.h"

namespace {

// Data bytes behind a packet's count: one value for a run, -count values for a literal.
std::uint32_t PacketDataBytes(std::int8_t count, std::uint32_t valueBytes) {
  if (count > 0) return valueBytes;
  return static_cast<std::uint32_t>(-count) * valueBytes;
}

// A packet's data through the reader, for the packet that reaches the end of the loaded bytes:
// in FrameDataBuffer when it is loaded whole, otherwise fetched around a refill into `staging`.
const std::uint8_t* TakeRunData(ViewerContext& ctx, std::uint8_t* staging, std::uint32_t bytes) {
  FrameReader& r = ctx.reader;
  if (bytes == 0) return staging;
  if (LoadedBytesLeft(r) >= static_cast<std::int32_t>(bytes)) {
    const std::uint8_t* data = ctx.FrameDataBuffer + r.position;
    r.position += static_cast<std::int32_t>(bytes);
    return data;
  }
  FetchBlock(ctx, staging, static_cast<std::uint16_t>(bytes));
  return staging;
}

}  // namespace

std::uint32_t DecodeExactRuns(ViewerContext& ctx, std::uint8_t* out, std::uint32_t limit,
                              std::uint32_t column, std::uint32_t packets, RunFormat format) {
  const std::uint32_t valueBytes = format.valueBytes;
  const std::uint32_t pixelBytes = format.pixelBytes;
  std::uint8_t staging[kMostValues * 4];
  const std::uint8_t* const buffer = ctx.FrameDataBuffer;
  const std::uint8_t* p = buffer + ctx.reader.position;
  const std::uint8_t* end = buffer + ctx.reader.fill;
  const std::uint32_t longest = 1 + kMostValues * valueBytes;
  for (; packets > 0; --packets) {
    std::int8_t count;
    const std::uint8_t* data;
    const auto left = static_cast<std::uint32_t>(end - p);
    if (left >= longest || (left > 0 && left > PacketDataBytes(static_cast<std::int8_t>(p[0]), valueBytes))) {
      // The whole packet is loaded: straight out of FrameDataBuffer.
      count = static_cast<std::int8_t>(p[0]);
      data = p + 1;
      p += 1 + PacketDataBytes(count, valueBytes);
    } else {
      ctx.reader.position = static_cast<std::int32_t>(p - buffer);
      count = static_cast<std::int8_t>(FetchByte(ctx));
      data = TakeRunData(ctx, staging, PacketDataBytes(count, valueBytes));
      p = buffer + ctx.reader.position;
      end = buffer + ctx.reader.fill;
    }
    if (count == 0) continue;
    const std::uint32_t pixels =
        count > 0 ? static_cast<std::uint32_t>(count) : static_cast<std::uint32_t>(-count);
    if (column < limit) {
      const std::uint32_t bytes = std::min(pixels * pixelBytes, limit - column);
      if (count > 0) {
        StoreRun(out + column, data, format, bytes);
      } else {
        StoreLiteral(out + column, data, format, bytes);
      }
    }
    column += pixels * pixelBytes;
  }
  ctx.reader.position = static_cast<std::int32_t>(p - buffer);
  return column;
}
