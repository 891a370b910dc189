// Splits a stretch of pixel units into runs of one repeated unit and literal stretches, the shared
// step of every run-length and delta encoder of the writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/flicwriter/flic_writer.h"

namespace flicwriter {

struct RunLimits {
  std::size_t minRun;      // shortest run worth a repeat packet
  std::size_t maxRun;      // longest repeat packet
  std::size_t maxLiteral;  // longest literal packet
};

struct Piece {
  bool repeat;
  std::size_t first;  // in units from the stretch's start
  std::size_t count;  // in units
};

// units points at count units of unitSize bytes each.
std::vector<Piece> SplitRuns(const std::uint8_t* units, std::size_t unitSize, std::size_t count,
                             const RunLimits& limits);

// Writes one piece: the signed count (positive for the kind named by repeatIsPositive) and its data.
void AppendPiece(ByteSink& out, const std::uint8_t* units, std::size_t unitSize, const Piece& piece,
                 bool repeatIsPositive);

// The run thresholds an encoder tries in turn until a row fits its packet limit; the last one has no runs,
// so it always yields the fewest packets.
std::vector<std::size_t> MinRunLadder(std::size_t unitSize);

}  // namespace flicwriter
