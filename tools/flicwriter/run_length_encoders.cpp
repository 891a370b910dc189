// BYTE_RUN and DEEP_BRUN bodies: every row as a packet count byte and its packets, where a positive
// count repeats one value and a negative count copies values.
#include <stdexcept>

#include "tools/flicwriter/run_split.h"

namespace flicwriter {
namespace {

constexpr RunLimits WithMinRun(std::size_t minRun) { return RunLimits{minRun, 127, 128}; }

// The row's packet count is one byte, so the encoder trades compression for fewer packets when needed.
void AppendRunLengthRow(ByteSink& out, const std::uint8_t* row, std::size_t unitSize, std::size_t units) {
  for (std::size_t minRun : MinRunLadder(unitSize)) {
    const std::vector<Piece> pieces = SplitRuns(row, unitSize, units, WithMinRun(minRun));
    if (pieces.size() > 255) continue;
    out.U8(static_cast<std::uint8_t>(pieces.size()));
    for (const Piece& piece : pieces) AppendPiece(out, row, unitSize, piece, true);
    return;
  }
  throw std::invalid_argument("row too wide for a run-length chunk");
}

Chunk RunLengthChunk(std::uint16_t type, const Picture& picture, std::size_t unitSize, std::size_t units) {
  ByteSink body;
  for (std::uint16_t y = 0; y < picture.height; ++y)
    AppendRunLengthRow(body, picture.Row(y), unitSize, units);
  return Chunk{type, body.bytes, {}};
}

}  // namespace

Chunk ByteRun(const Picture& picture) {
  return RunLengthChunk(kByteRun, picture, 1,
                        static_cast<std::size_t>(picture.width) * picture.bytesPerPixel);
}

Chunk DeepBrun(const Picture& picture) {
  if (picture.bytesPerPixel != 2 && picture.bytesPerPixel != 3) {
    throw std::invalid_argument("DEEP_BRUN takes 2- or 3-byte pixels");
  }
  return RunLengthChunk(kDeepBrun, picture, picture.bytesPerPixel, picture.width);
}

}  // namespace flicwriter
