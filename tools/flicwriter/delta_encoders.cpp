// DELTA_FLI, DELTA_FLC and DEEP_LC bodies: only what changed between two pictures, row by row, as packets
// of a column skip and a signed count, where a positive count copies units and a negative one repeats one.
#include <cstring>
#include <limits>
#include <stdexcept>

#include "tools/flicwriter/line_coded.h"
#include "tools/flicwriter/run_split.h"

namespace flicwriter {
namespace {

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

struct Segment {
  std::size_t first;
  std::size_t end;
};

struct RowPackets {
  Bytes bytes;
  std::size_t count = 0;
};

bool UnitChanged(const std::uint8_t* previous, const std::uint8_t* next, std::size_t unit,
                 std::size_t unitSize) {
  return std::memcmp(previous + unit * unitSize, next + unit * unitSize, unitSize) != 0;
}

// Stretches of changed units; stretches closer than mergeGap unchanged units become one.
std::vector<Segment> ChangedSegments(const std::uint8_t* previous, const std::uint8_t* next,
                                     std::size_t units, std::size_t unitSize, std::size_t mergeGap) {
  std::vector<Segment> segments;
  for (std::size_t u = 0; u < units; ++u) {
    if (!UnitChanged(previous, next, u, unitSize)) continue;
    if (!segments.empty() && u - segments.back().end <= mergeGap) {
      segments.back().end = u + 1;
    } else {
      segments.push_back(Segment{u, u + 1});
    }
  }
  return segments;
}

RowPackets EncodeSegments(const std::vector<Segment>& segments, const std::uint8_t* next,
                          std::size_t unitSize, std::size_t skipPerUnit, std::size_t minRun) {
  RowPackets row;
  ByteSink out;
  std::size_t position = 0;
  for (const Segment& segment : segments) {
    std::size_t skip = (segment.first - position) * skipPerUnit;
    for (; skip > 255; skip -= 255, ++row.count) out.U8(255).S8(0);  // a skip packet that stores nothing
    const std::uint8_t* units = next + segment.first * unitSize;
    const std::vector<Piece> pieces =
        SplitRuns(units, unitSize, segment.end - segment.first, RunLimits{minRun, 128, 127});
    for (const Piece& piece : pieces) {
      out.U8(static_cast<std::uint8_t>(skip));
      skip = 0;
      AppendPiece(out, units, unitSize, piece, false);
      ++row.count;
    }
    position = segment.end;
  }
  row.bytes = std::move(out.bytes);
  return row;
}

// Tries ever coarser encodings until the row fits maxPackets; the coarsest is one literal stretch.
RowPackets EncodeDeltaRow(const std::uint8_t* previous, const std::uint8_t* next, std::size_t units,
                          std::size_t unitSize, std::size_t skipPerUnit, std::size_t maxPackets) {
  const std::size_t mergeGaps[] = {2 / unitSize, 8, 64, kNoLimit};
  const std::vector<std::size_t> minRuns = MinRunLadder(unitSize);
  for (std::size_t level = 0; level < minRuns.size(); ++level) {
    const auto segments = ChangedSegments(previous, next, units, unitSize, mergeGaps[level]);
    RowPackets row = EncodeSegments(segments, next, unitSize, skipPerUnit, minRuns[level]);
    if (row.count <= maxPackets) return row;
  }
  throw std::invalid_argument("row too wide for a delta chunk");
}

bool RowsEqual(const Picture& previous, const Picture& next, std::uint16_t y) {
  return std::memcmp(previous.Row(y), next.Row(y), RowBytes(next)) == 0;
}

// DELTA_FLC and DEEP_LC: each changed row as its packet count word and packets; an odd-width DELTA_FLC
// row carries its last byte in a word 0x8000 | byte before them.
Chunk LineCodedChunk(std::uint16_t type, const Picture& previous, const Picture& next, std::size_t unitSize,
                     std::size_t skipPerUnit) {
  const std::size_t rowBytes = RowBytes(next);
  const std::size_t units = rowBytes / unitSize;
  const bool oddTail = rowBytes % unitSize != 0;  // only DELTA_FLC words on odd-width rows leave one byte
  const std::optional<Bytes> body = LineCodedBody(previous, next, [&](std::uint16_t y) {
    ByteSink record;
    if (oddTail) record.U16(static_cast<std::uint16_t>(0x8000 | next.Row(y)[rowBytes - 1]));
    const RowPackets row = EncodeDeltaRow(previous.Row(y), next.Row(y), units, unitSize, skipPerUnit, 32767);
    record.U16(static_cast<std::uint16_t>(row.count)).Append(row.bytes);
    return std::optional<Bytes>(record.bytes);
  });
  return Chunk{type, *body, {}};
}

}  // namespace

Chunk DeltaFli(const Picture& previous, const Picture& next) {
  CheckSameShape(previous, next);
  std::uint16_t firstLine = 0;
  std::uint16_t lineCount = 0;
  for (std::uint16_t y = 0; y < next.height; ++y) {
    if (RowsEqual(previous, next, y)) continue;
    if (lineCount == 0) firstLine = y;
    lineCount = static_cast<std::uint16_t>(y - firstLine + 1);
  }
  ByteSink body;
  body.U16(firstLine).U16(lineCount);
  for (std::uint16_t y = firstLine; y < firstLine + lineCount; ++y) {
    const RowPackets row = EncodeDeltaRow(previous.Row(y), next.Row(y), RowBytes(next), 1, 1, 255);
    body.U8(static_cast<std::uint8_t>(row.count)).Append(row.bytes);
  }
  return Chunk{kDeltaFli, body.bytes, {}};
}

Chunk DeltaFlc(const Picture& previous, const Picture& next) {
  return LineCodedChunk(kDeltaFlc, previous, next, 2, 2);
}

Chunk DeepLc(const Picture& previous, const Picture& next) {
  if (next.bytesPerPixel != 2 && next.bytesPerPixel != 3)
    throw std::invalid_argument("DEEP_LC takes 2- or 3-byte pixels");
  return LineCodedChunk(kDeepLc, previous, next, next.bytesPerPixel, 1);
}

}  // namespace flicwriter
