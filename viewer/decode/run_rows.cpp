// Decoding of BYTE_RUN and DEEP_BRUN row records into a row of bytes. Packets that lie wholly in
// the loaded bytes are read straight out of FrameDataBuffer; the packet that reaches the end of
// a load goes through the reader, which refills.
#include "viewer/decode/run_rows.h"

#include <algorithm>
#include <cstring>

#include "common/assert.h"
#include "viewer/decode/block_stores.h"
#include "viewer/decode/frame_data.h"

namespace {

// The largest count of values in a packet (a literal of count -128).
constexpr std::uint32_t kMostValues = 128;

// The longest row decoded into the row buffer with slack (2,048 pixels of 4 bytes); a longer one,
// which no screen mode has, is decoded straight into its row by DecodeExactRuns.
constexpr std::uint32_t kSlackRowBytes = 8192;

// Data bytes behind a packet's count: one value for a run, -count values for a literal.
std::uint32_t PacketDataBytes(std::int8_t count, std::uint32_t valueBytes) {
  if (count > 0) return valueBytes;
  return static_cast<std::uint32_t>(-count) * valueBytes;
}

// One of the four formats of RunFormat, fixed at compile time: each has its own copy of the row
// routine's packet loop, with no test of the pixel size per packet.
template <std::uint16_t kValue, std::uint16_t kPixel>
struct FixedRunFormat {
  static constexpr std::uint16_t valueBytes = kValue;
  static constexpr std::uint16_t pixelBytes = kPixel;
};

// `bytes` bytes of the pixel `value` repeated, in the format's pixels; the last may be cut.
template <class Format>
[[gnu::always_inline]] inline void StoreRun(std::uint8_t* destination, const std::uint8_t* value,
                                            std::uint32_t bytes) {
  FillPixelPattern<Format::valueBytes, Format::pixelBytes, true>(destination, value, bytes);
}

// The same for a format taken at run time.
void StoreRun(std::uint8_t* destination, const std::uint8_t* value, RunFormat format, std::uint32_t bytes) {
  FillPixels(destination, value, format.pixelBytes, bytes);
}

// The first `bytes` bytes of literal values, widened where the format widens 3 bytes to 4.
void StoreLiteral(std::uint8_t* destination, const std::uint8_t* values, RunFormat format,
                  std::uint32_t bytes) {
  StorePixels(destination, values, format.valueBytes != format.pixelBytes, bytes);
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

// The row's last `packets` packets from `column` on, into out[0...limit), stored exactly; returns
// the column after the last value. Packets wholly in the loaded bytes are read straight out of
// FrameDataBuffer, the one that reaches the end of a load through the reader, which refills. One
// copy for every format: it takes the packets near the end of a load, those past the row's
// limit and the rows too long for the row buffer with slack, few beside the rest.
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

// One row record in one of the four formats. Packets of up to 32 bytes are decoded into a row
// buffer with slack (kOverlongBytes past the limit), each one overlong store (its pattern, or the
// literal's data and the bytes after it), whose extra bytes the packets after it write again or
// that lie past the bytes the row keeps: one length class for most packets, no test of their
// length. Their exact bytes then go to `row`: those the packets reached below the limit, no more,
// so the rest of the row keeps what it held and `row` (the window, the display segment or
// LineBuffer) is only written, never read. Longer packets are stored straight into the row. The
// packets are taken so while they lie wholly in the loaded bytes; the rest go to DecodeExactRuns.
template <class Format>
std::uint32_t DecodeRunRowAs(ViewerContext& ctx, std::uint8_t* row, std::uint32_t limit) {
  constexpr std::uint32_t valueBytes = Format::valueBytes;
  constexpr std::uint32_t pixelBytes = Format::pixelBytes;
  constexpr RunFormat format{valueBytes, pixelBytes};
  std::uint32_t packets = FetchByte(ctx);
  if (limit > kSlackRowBytes) return DecodeExactRuns(ctx, row, limit, 0, packets, format);
  std::uint8_t slack[kSlackRowBytes + kOverlongBytes];
  std::uint32_t column = 0;
  // `slack` holds the row's bytes from `pending` to `column`: those of the short packets since the
  // last long one, which went straight into the row. Copies them to the row, up to `to`.
  std::uint32_t pending = 0;
  auto flush = [&](std::uint32_t to) {
    if (to > pending) std::memcpy(row + pending, slack + pending, to - pending);
  };
  const std::uint8_t* const buffer = ctx.FrameDataBuffer;
  const std::uint8_t* p = buffer + ctx.reader.position;
  const std::uint8_t* const end = buffer + ctx.reader.fill;
  // A packet whose count byte lies at least this far below `fill` is loaded whole, whatever its
  // count; a literal's overlong copy reads 32 bytes behind its count, fewer than this. Each
  // branch keeps its own advance: one shared store and length step measured 6 to 10 % slower.
  constexpr std::uint32_t longest = 1 + kMostValues * valueBytes;
  for (; packets > 0 && column < limit && static_cast<std::uint32_t>(end - p) >= longest; --packets) {
    const auto count = static_cast<std::int8_t>(p[0]);
    if (count > 0) {
      const std::uint32_t bytes = static_cast<std::uint32_t>(count) * pixelBytes;
      if (bytes <= kOverlongBytes) {
        FillOverlong<valueBytes, pixelBytes>(slack + column, p + 1);
      } else {
        flush(column);
        if (bytes <= limit - column) {
          StoreRun<Format>(row + column, p + 1, bytes);
        } else {
          StoreRun(row + column, p + 1, format, limit - column);
        }
        pending = column + bytes;
      }
      column += bytes;
      p += 1 + valueBytes;
    } else {
      const auto values = static_cast<std::uint32_t>(-count);
      const std::uint32_t bytes = values * pixelBytes;
      if (valueBytes == pixelBytes && bytes <= kOverlongBytes) {
        CopyOverlong(slack + column, p + 1);
      } else {
        flush(column);
        StoreLiteral(row + column, p + 1, format, bytes < limit - column ? bytes : limit - column);
        pending = column + bytes;
      }
      column += bytes;
      p += 1 + values * valueBytes;
    }
  }
  flush(column < limit ? column : limit);
  ctx.reader.position = static_cast<std::int32_t>(p - buffer);
  if (packets > 0) column = DecodeExactRuns(ctx, row, limit, column, packets, format);
  return column;
}

}  // namespace

std::uint32_t DecodeRunRow(ViewerContext& ctx, std::uint8_t* row, std::uint32_t limit, RunFormat format) {
  switch (format.pixelBytes) {
    case 2:
      return DecodeRunRowAs<FixedRunFormat<2, 2>>(ctx, row, limit);
    case 3:
      return DecodeRunRowAs<FixedRunFormat<3, 3>>(ctx, row, limit);
    case 4:
      ANIPAK_ASSERT(format.valueBytes == 3);
      return DecodeRunRowAs<FixedRunFormat<3, 4>>(ctx, row, limit);
    default:
      ANIPAK_ASSERT(format.valueBytes == 1 && format.pixelBytes == 1);
      return DecodeRunRowAs<FixedRunFormat<1, 1>>(ctx, row, limit);
  }
}
