// The row search: a shortest path over the row's positions with three states at each position (between
// packets, inside a copy packet, inside a repeat packet), costed in output bytes. Passing an unchanged
// position costs nothing, a packet costs its header and its data; packets longer than a count byte
// allows are split when written, which costs one more header each.
#include "tools/flicwriter/row_search.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace flicwriter {
namespace {

constexpr std::uint32_t kUnreached = std::numeric_limits<std::uint32_t>::max() / 2;

enum class Step : std::uint8_t { kNone, kPass, kCloseCopy, kCloseRepeat, kOpen, kExtend };

struct State {
  std::uint32_t cost = kUnreached;
  Step step = Step::kNone;
};

struct RowPiece {
  bool repeat = false;
  std::size_t first = 0;  // position
  std::size_t units = 0;
};

struct Row {
  const std::uint8_t* previous;
  const std::uint8_t* next;
  std::size_t positions;
  const PacketFormat& format;

  bool Changed(std::size_t p) const {
    const std::size_t b = format.positionBytes;
    return previous == nullptr || std::memcmp(previous + p * b, next + p * b, b) != 0;
  }
  bool UnitRepeats(std::size_t p) const {  // the unit at p equals the one before it
    const std::size_t bytes = format.positionBytes * format.unitPositions;
    const std::size_t at = p * format.positionBytes;
    return std::memcmp(next + at, next + at - bytes, bytes) == 0;
  }
};

void Relax(State& state, std::uint32_t cost, Step step) {
  if (cost < state.cost) state = State{cost, step};
}

// The cheapest pieces covering every changed position, with `header` as the cost of one packet.
std::optional<std::vector<RowPiece>> Search(const Row& row, std::size_t lastChanged, std::uint32_t header) {
  const std::size_t n = row.positions;
  const std::size_t w = row.format.unitPositions;
  const auto unitBytes = static_cast<std::uint32_t>(w * row.format.positionBytes);
  std::vector<State> between(n + 1), copy(n + 1), repeat(n + 1);
  between[0].cost = 0;
  for (std::size_t p = 0; p <= n; ++p) {
    Relax(between[p], copy[p].cost, Step::kCloseCopy);
    Relax(between[p], repeat[p].cost, Step::kCloseRepeat);
    const bool unitFits = p + w <= n;
    if (between[p].cost < kUnreached) {
      if (row.format.canSkip && p < n && !row.Changed(p)) Relax(between[p + 1], between[p].cost, Step::kPass);
      if (unitFits) {
        Relax(copy[p + w], between[p].cost + header + unitBytes, Step::kOpen);
        Relax(repeat[p + w], between[p].cost + header + unitBytes, Step::kOpen);
      }
    }
    if (unitFits && copy[p].cost < kUnreached) Relax(copy[p + w], copy[p].cost + unitBytes, Step::kExtend);
    if (unitFits && repeat[p].cost < kUnreached && p >= w && row.UnitRepeats(p))
      Relax(repeat[p + w], repeat[p].cost, Step::kExtend);
  }
  std::size_t end = lastChanged + 1;
  for (std::size_t p = end; p <= n; ++p)
    if (between[p].cost < between[end].cost) end = p;
  if (between[end].cost >= kUnreached) return std::nullopt;

  std::vector<RowPiece> pieces;
  std::size_t p = end;
  while (p > 0) {
    const Step step = between[p].step;
    if (step == Step::kPass) {
      --p;
      continue;
    }
    const std::vector<State>& inside = step == Step::kCloseCopy ? copy : repeat;
    RowPiece piece{step == Step::kCloseRepeat, p, 0};
    for (;;) {
      piece.first -= w;
      ++piece.units;
      if (inside[piece.first + w].step == Step::kOpen) break;
    }
    pieces.push_back(piece);
    p = piece.first;
  }
  std::reverse(pieces.begin(), pieces.end());
  return pieces;
}

RowCode Write(const Row& row, const std::vector<RowPiece>& pieces) {
  const PacketFormat& f = row.format;
  const std::size_t unitBytes = f.unitPositions * f.positionBytes;
  RowCode code;
  ByteSink out;
  std::size_t cursor = 0;
  for (const RowPiece& piece : pieces) {
    std::size_t skip = piece.first - cursor;
    for (; skip > 255; skip -= 255, ++code.packets)
      out.U8(255).S8(0);  // passes 255 positions, stores nothing
    const std::size_t limit = piece.repeat ? f.maxRepeat : f.maxLiteral;
    for (std::size_t done = 0; done < piece.units;) {
      const std::size_t count = std::min(limit, piece.units - done);
      if (f.canSkip) out.U8(static_cast<std::uint8_t>(skip));
      skip = 0;
      const int magnitude = static_cast<int>(count);
      out.S8(static_cast<std::int8_t>(piece.repeat == f.repeatIsPositive ? magnitude : -magnitude));
      const std::uint8_t* data = row.next + (piece.first + done * f.unitPositions) * f.positionBytes;
      out.bytes.insert(out.bytes.end(), data, data + (piece.repeat ? unitBytes : count * unitBytes));
      done += count;
      ++code.packets;
    }
    cursor = piece.first + piece.units * f.unitPositions;
  }
  code.bytes = std::move(out.bytes);
  return code;
}

}  // namespace

std::optional<RowCode> SmallestRow(const std::uint8_t* previous, const std::uint8_t* next,
                                   std::size_t positions, const PacketFormat& format) {
  const Row row{previous, next, positions, format};
  std::size_t lastChanged = positions;
  for (std::size_t p = positions; p-- > 0;) {
    if (row.Changed(p)) {
      lastChanged = p;
      break;
    }
  }
  if (lastChanged == positions) return RowCode{};
  // A row over the packet limit is searched again with dearer packets, which trades bytes for fewer
  // of them; a header dearer than the whole row gives the fewest packets there are.
  const auto wholeRow = static_cast<std::uint32_t>(positions * format.positionBytes * 4 + 16);
  for (auto header = static_cast<std::uint32_t>(format.headerBytes);; header *= 4) {
    const std::optional<std::vector<RowPiece>> pieces = Search(row, lastChanged, header);
    if (!pieces) return std::nullopt;
    RowCode code = Write(row, *pieces);
    if (code.packets <= format.maxPackets) return code;
    if (header > wholeRow) return std::nullopt;
  }
}

}  // namespace flicwriter
