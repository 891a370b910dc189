// Greedy run detection shared by the encoders.
#include "tools/flicwriter/run_split.h"

#include <cstring>
#include <limits>

namespace flicwriter {
namespace {

// Splits units first to end (exclusive) into packets the count byte can hold: 300 units at a limit
// of 128 give 128, 128 and 44. An empty stretch adds nothing.
void AppendLiterals(std::vector<Piece>& pieces, std::size_t first, std::size_t end, std::size_t maxLiteral) {
  while (first < end) {
    const std::size_t n = std::min(maxLiteral, end - first);
    pieces.push_back(Piece{false, first, n});
    first += n;
  }
}

}  // namespace

std::vector<Piece> SplitRuns(const std::uint8_t* units, std::size_t unitSize, std::size_t count,
                             const RunLimits& limits) {
  std::vector<Piece> pieces;
  std::size_t literalStart = 0;
  std::size_t i = 0;
  while (i < count) {
    std::size_t run = 1;
    while (i + run < count && run < limits.maxRun &&
           std::memcmp(units + (i + run) * unitSize, units + i * unitSize, unitSize) == 0) {
      ++run;
    }
    // A run that is too short advances i by one unit only and leaves literalStart alone, so its
    // units join the pending literal. With minRun 3, the bytes A A B B B become a literal of 2 and
    // a repeat of 3.
    if (run >= limits.minRun) {
      AppendLiterals(pieces, literalStart, i, limits.maxLiteral);
      pieces.push_back(Piece{true, i, run});
      i += run;
      literalStart = i;
    } else {
      ++i;
    }
  }
  AppendLiterals(pieces, literalStart, count, limits.maxLiteral);
  return pieces;
}

void AppendPiece(ByteSink& out, const std::uint8_t* units, std::size_t unitSize, const Piece& piece,
                 bool repeatIsPositive) {
  const auto count = static_cast<int>(piece.count);
  // The sign is positive when the piece is of the kind repeatIsPositive names. A signed byte holds
  // -128 but not 128, so only the negative kind may have 128 units.
  const int signedCount = piece.repeat == repeatIsPositive ? count : -count;
  out.S8(static_cast<std::int8_t>(signedCount));
  const std::uint8_t* first = units + piece.first * unitSize;
  const std::size_t bytes = piece.repeat ? unitSize : piece.count * unitSize;
  out.bytes.insert(out.bytes.end(), first, first + bytes);
}

std::vector<std::size_t> MinRunLadder(std::size_t unitSize) {
  // A run of two single bytes saves nothing over a literal; two wider units already do.
  const std::size_t first = unitSize == 1 ? 3 : 2;
  // Higher thresholds turn short runs into literals, which merge with their neighbours into fewer
  // packets. No run reaches the last value, because SplitRuns stops at maxRun.
  return {first, 8, 32, std::numeric_limits<std::size_t>::max()};
}

}  // namespace flicwriter
