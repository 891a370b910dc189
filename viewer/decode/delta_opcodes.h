// The row structure shared by the DELTA_FLC and DEEP_LC bodies on both frame paths: the line
// count, the classes of opcode words and the walk over the row records.
#pragma once

#include <cstdint>

#include "viewer/decode/frame_data.h"
#include "viewer/records/context.h"

enum class DeltaOpcode : std::uint8_t {
  PacketCount,  // 0x0000..0x7FFF: the row's packets follow
  SkipRows,     // 0xFC18..0xFFFF: move down 1..1000 rows
  LastByte,     // 0x8000..0xBFFF: the low byte is the last byte of an odd-width row
  Ignored,      // 0xC000..0xFC17: a skip of more than 1000 rows, passed over
};

inline DeltaOpcode ClassifyDeltaOpcode(std::uint16_t word) {
  if (word < 0x8000) return DeltaOpcode::PacketCount;
  if (word >= 0xFC18) return DeltaOpcode::SkipRows;
  if (word < 0xC000) return DeltaOpcode::LastByte;
  return DeltaOpcode::Ignored;
}

// Rows moved down by a SkipRows word (1..1000).
inline std::int32_t SkippedRows(std::uint16_t word) { return 65536 - static_cast<std::int32_t>(word); }

// No odd-width byte was sent for the row.
inline constexpr std::int32_t kNoLastByte = -1;

// Reads the line count and the opcode words of a delta body and calls
//   decodeRow(row, packetCount, direct, lastByte)
// once per counted row, which must consume that row's packets. `row` counts animation rows
// from the top; rows at or below the frame's height are reported as `height` (nothing of them
// lies in the frame, and the count cannot grow without bound on long skip chains). `direct` is
// the fetch mode chosen before the row's packet count: true when position + 2 * width < fill,
// so that the row's packets are worth reading straight out of FrameDataBuffer. `lastByte` is
// the odd-width byte sent before the packet count (kNoLastByte when none, or when
// `keepLastByte` is false and such words are passed over).
template <class RowDecoder>
inline void WalkDeltaRows(ViewerContext& ctx, bool keepLastByte, RowDecoder&& decodeRow) {
  const std::int16_t lineCount = static_cast<std::int16_t>(FetchWord(ctx));
  const std::int32_t height = ctx.flicHeader.height();
  const std::int32_t directBound = 2 * static_cast<std::int32_t>(ctx.flicHeader.width());
  std::int32_t row = 0;
  std::int32_t lastByte = kNoLastByte;
  for (std::int32_t counted = 0; counted < lineCount;) {
    const bool direct = ctx.reader.position + directBound < ctx.reader.fill;
    const std::uint16_t word = FetchWord(ctx);
    switch (ClassifyDeltaOpcode(word)) {
      case DeltaOpcode::PacketCount:
        decodeRow(row, static_cast<std::int32_t>(word), direct, lastByte);
        lastByte = kNoLastByte;
        ++counted;
        if (row < height) ++row;
        break;
      case DeltaOpcode::SkipRows:
        row += SkippedRows(word);
        if (row > height) row = height;
        break;
      case DeltaOpcode::LastByte:
        if (keepLastByte) lastByte = word & 0xFF;
        break;
      case DeltaOpcode::Ignored:
        break;
    }
  }
}
