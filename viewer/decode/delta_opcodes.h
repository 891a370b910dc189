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

// The line count that decodes no row, beside the negative ones.
inline constexpr std::int16_t kNoRowsLineCount = 32767;

// Rows moved down by a SkipRows word (1..1000).
inline std::int32_t SkippedRows(std::uint16_t word) { return 65536 - static_cast<std::int32_t>(word); }

// Decodes one counted row of `packets` packets, which it must consume; `direct` is the fetch mode.
using DeltaRowDecoder = void (*)(ViewerContext& ctx, std::int32_t row, std::int32_t packets, bool direct);
// Stores `value`, the byte that completes a row of odd width, on `row`.
using LastByteStore = void (*)(ViewerContext& ctx, std::int32_t row, std::uint8_t value);

// Reads the line count and the opcode words of a delta body and calls decodeRow once per counted
// row and storeLastByte (unless it is null: the byte is passed over) for each 0x8000..0xBFFF word,
// on the row that is current when the word is read (a skip word may follow it before the row's
// packet count). `row` counts animation rows from the top; rows at or below the frame's height
// are reported as `height` (nothing of them lies in the frame, and the count cannot grow without
// bound on long skip chains). `direct` is true when position + 2 * width < fill before the row's
// packet count, so that the row's packets are worth reading straight out of FrameDataBuffer. A
// line count of 32,767 decodes no row, like a negative one. The walk is one routine for every
// unit size: the calls per row cost little beside a row's packets.
[[gnu::always_inline]] inline void WalkDeltaRows(ViewerContext& ctx, DeltaRowDecoder decodeRow,
                                                 LastByteStore storeLastByte) {
  const std::int16_t lineCount = static_cast<std::int16_t>(FetchWord(ctx));
  if (lineCount == kNoRowsLineCount) return;
  const std::int32_t height = ctx.flicHeader.height();
  const std::int32_t directBound = 2 * static_cast<std::int32_t>(ctx.flicHeader.width());
  std::int32_t row = 0;
  for (std::int32_t counted = 0; counted < lineCount;) {
    const bool direct = ctx.reader.position + directBound < ctx.reader.fill;
    const std::uint16_t word = FetchWord(ctx);
    switch (ClassifyDeltaOpcode(word)) {
      case DeltaOpcode::PacketCount:
        decodeRow(ctx, row, static_cast<std::int32_t>(word), direct);
        ++counted;
        if (row < height) ++row;
        break;
      case DeltaOpcode::SkipRows:
        row += SkippedRows(word);
        if (row > height) row = height;
        break;
      case DeltaOpcode::LastByte:
        if (storeLastByte != nullptr) storeLastByte(ctx, row, static_cast<std::uint8_t>(word & 0xFF));
        break;
      case DeltaOpcode::Ignored:
        break;
    }
  }
}
