// The smallest packets for one row of a run-length or delta chunk, found by a shortest-path search over
// the row's positions instead of a greedy split: which stretches to copy, which to repeat, which to pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/flicwriter/flic_writer.h"

namespace flicwriter {

// How a chunk type lays out its packets. A position is what a column skip counts (a byte, or a pixel
// in DEEP_LC); a packet stores whole units of unitPositions positions (2 bytes for a DELTA_FLC word).
struct PacketFormat {
  std::size_t positionBytes = 1;
  std::size_t unitPositions = 1;
  std::size_t headerBytes = 2;   // count byte, plus the column skip byte of the delta chunks
  bool canSkip = true;           // false: every position is written (BYTE_RUN, DEEP_BRUN)
  std::size_t maxLiteral = 127;  // units per packet
  std::size_t maxRepeat = 128;
  bool repeatIsPositive = false;   // the sign of a repeat packet's count
  std::size_t maxPackets = 32767;  // per row, column-skip packets included
};

struct RowCode {
  Bytes bytes;  // the packets, without the row's packet count
  std::size_t packets = 0;
};

// `previous` is null when every position is to be written. Gives nothing when no packets can cover the
// row's changes (an odd-width row of DELTA_FLC words whose every byte changed).
std::optional<RowCode> SmallestRow(const std::uint8_t* previous, const std::uint8_t* next,
                                   std::size_t positions, const PacketFormat& format);

}  // namespace flicwriter
