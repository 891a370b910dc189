// Decoding of BYTE_RUN and DEEP_BRUN row records into a row of bytes. Packets that lie wholly in
// the loaded bytes are read straight out of FrameDataBuffer; the packet that reaches the end of
// a load goes through the reader, which refills.
#include "viewer/decode/run_rows.h"

#include <algorithm>
#include <cstring>

#include "viewer/decode/block_stores.h"
#include "viewer/decode/frame_data.h"

namespace {

// The largest count of values in a packet (a literal of count -128).
constexpr std::uint32_t kMostValues = 128;

// The bytes of a row that overlong stores may reach (rows up to 2,048 pixels of 4 bytes), and
// the bytes of it saved at a time before them.
constexpr std::uint32_t kSavedRowBytes = 8192;
constexpr std::uint32_t kSavedStretch = 256;

// Data bytes behind a packet's count: one value for a run, -count values for a literal.
std::uint32_t PacketDataBytes(std::int8_t count, std::uint32_t valueBytes) {
  if (count > 0) return valueBytes;
  return static_cast<std::uint32_t>(-count) * valueBytes;
}

// One of the formats of RunFormat fixed at compile time, for the copies of the row routine a
// build for speed makes, one per format.
template <std::uint16_t kValue, std::uint16_t kPixel>
struct FixedRunFormat {
  static constexpr std::uint16_t valueBytes = kValue;
  static constexpr std::uint16_t pixelBytes = kPixel;
};

// `bytes` bytes of the pixel `value` repeated, in the format's pixels; the last may be cut, unless
// kWholePixels.
template <bool kWholePixels = false, class Format>
ANIPAK_SPEED_INLINE void StoreRun(std::uint8_t* destination, const std::uint8_t* value, Format format,
                                  std::uint32_t bytes) {
  switch (format.pixelBytes) {
    case 1:
      FillPixelPattern<1, 1>(destination, value, bytes);
      break;
    case 2:
      FillPixelPattern<2, 2>(destination, value, bytes);
      break;
    case 3:
      FillPixelPattern<3, 3, kWholePixels>(destination, value, bytes);
      break;
    default:
      FillPixelPattern<3, 4>(destination, value, bytes);
      break;
  }
}

// The first `bytes` bytes of literal values, widened where the format widens 3 bytes to 4.
template <class Format>
ANIPAK_SPEED_INLINE void StoreLiteral(std::uint8_t* destination, const std::uint8_t* values, Format format,
                                      std::uint32_t bytes) {
  if (format.valueBytes != format.pixelBytes) {
    WidenPixels(destination, values, bytes);
  } else {
    CopyBytes(destination, values, bytes);
  }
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

template <class Format>
inline constexpr bool kFixedFormat = false;
template <std::uint16_t kValue, std::uint16_t kPixel>
inline constexpr bool kFixedFormat<FixedRunFormat<kValue, kPixel>> = true;

template <class Format>
std::uint32_t DecodeRuns(ViewerContext& ctx, std::uint8_t* row, std::uint32_t limit, Format format) {
  const std::uint32_t valueBytes = format.valueBytes;
  const std::uint32_t pixelBytes = format.pixelBytes;
  std::uint8_t staging[kMostValues * 4];
  std::uint32_t column = 0;
  std::uint32_t packets = FetchByte(ctx);
  const std::uint8_t* const buffer = ctx.FrameDataBuffer;
  const std::uint8_t* p = buffer + ctx.reader.position;
  const std::uint8_t* end = buffer + ctx.reader.fill;
  // A packet whose count byte lies at least this far below `fill` is loaded whole, whatever its
  // count; only one nearer the end needs its own length tested.
  const std::uint32_t longest = 1 + kMostValues * valueBytes;
  // The row's bytes ahead of its overlong stores, and the end of the bytes those stores may have
  // left past the packets: put back where the row's packets end before it.
  std::uint8_t saved[kFixedFormat<Format> ? kSavedRowBytes : 1];
  std::uint32_t overlongEnd = 0;
  if constexpr (kFixedFormat<Format>) {
    // While the packets lie wholly in the loaded bytes and end before the row's limit, they go
    // without the general loop's tests (in a build for speed, per format), and a packet of up to
    // 32 bytes is one overlong store: the packets after it write its extra bytes again. Each
    // branch keeps its own advance: one shared store and length step measured 6 to 10 % slower.
    const std::uint32_t reach = std::min(limit, kSavedRowBytes);
    // `saved` holds the row's bytes up to savedEnd from the first overlong store on, taken a
    // stretch at a time ahead of the stores, while no store has reached them.
    std::uint32_t savedEnd = 0;
    auto save = [&] {
      if (column + kOverlongBytes <= savedEnd) return;
      const std::uint32_t from = std::max(savedEnd, column);
      const std::uint32_t to = std::min(reach, column + kSavedStretch);
      std::memcpy(saved + from, row + from, to - from);
      savedEnd = to;
    };
    for (; packets > 0 && column + kOverlongBytes <= reach && static_cast<std::uint32_t>(end - p) >= longest;
         --packets) {
      const auto count = static_cast<std::int8_t>(p[0]);
      if (count > 0) {
        const std::uint32_t bytes = static_cast<std::uint32_t>(count) * pixelBytes;
        if (bytes <= kOverlongBytes) {
          save();
          FillOverlong<Format::valueBytes, Format::pixelBytes>(row + column, p + 1);
        } else {
          if (bytes > limit - column) break;
          StoreRun<true>(row + column, p + 1, format, bytes);
        }
        column += bytes;
        p += 1 + valueBytes;
      } else {
        const auto values = static_cast<std::uint32_t>(-count);
        const std::uint32_t bytes = values * pixelBytes;
        if (valueBytes == pixelBytes && bytes <= kOverlongBytes) {
          save();
          CopyOverlong(row + column, p + 1);
        } else {
          if (bytes > limit - column) break;
          StoreLiteral(row + column, p + 1, format, bytes);
        }
        column += bytes;
        p += 1 + values * valueBytes;
      }
    }
    overlongEnd = std::min(column + kOverlongBytes, savedEnd);
  }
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
        StoreRun(row + column, data, format, bytes);
      } else {
        StoreLiteral(row + column, data, format, bytes);
      }
    }
    column += pixels * pixelBytes;
  }
  if (column < overlongEnd) std::memcpy(row + column, saved + column, overlongEnd - column);
  ctx.reader.position = static_cast<std::int32_t>(p - buffer);
  return column;
}

template <std::uint16_t kValue, std::uint16_t kPixel>
bool Is(RunFormat format) {
  return format.valueBytes == kValue && format.pixelBytes == kPixel;
}

}  // namespace

std::uint32_t DecodeRunRow(ViewerContext& ctx, std::uint8_t* row, std::uint32_t limit, RunFormat format) {
  // A build for speed decodes each format with its own copy: no test of the pixel size per
  // packet. A build for size keeps the one routine that takes the format at run time.
  if constexpr (kBuildForSpeed) {
    if (Is<1, 1>(format)) return DecodeRuns(ctx, row, limit, FixedRunFormat<1, 1>{});
    if (Is<2, 2>(format)) return DecodeRuns(ctx, row, limit, FixedRunFormat<2, 2>{});
    if (Is<3, 3>(format)) return DecodeRuns(ctx, row, limit, FixedRunFormat<3, 3>{});
    if (Is<3, 4>(format)) return DecodeRuns(ctx, row, limit, FixedRunFormat<3, 4>{});
  }
  return DecodeRuns(ctx, row, limit, format);
}
