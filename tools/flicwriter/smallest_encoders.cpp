// Encoders that search each row for its smallest packets (row_search.h), for files written to be kept:
// BYTE_RUN, DEEP_BRUN, DELTA_FLI, DELTA_FLC and DEEP_LC bodies as every reader decodes them alike.
#include <algorithm>
#include <stdexcept>

#include "tools/flicwriter/line_coded.h"
#include "tools/flicwriter/row_search.h"

namespace flicwriter {
namespace {

// Run-length rows: a count byte and no column skip; a positive count repeats.
PacketFormat RunLengthFormat(std::size_t pixelBytes) {
  // Copies have the negative count here, so they may reach 128 units and repeats only 127. The
  // limit of 255 packets is what the row's count byte can hold.
  return PacketFormat{pixelBytes, 1, 1, false, 128, 127, true, 255};
}

// Delta rows: a column skip and a count byte; a positive count copies.
PacketFormat DeltaFormat(std::size_t positionBytes, std::size_t unitPositions, std::size_t maxPackets) {
  // The signs are swapped against the run-length rows, and the limits with them: 127 units for a
  // copy, 128 for a repeat.
  return PacketFormat{positionBytes, unitPositions, 2, true, 127, 128, false, maxPackets};
}

RowCode CodedRow(const std::uint8_t* previous, const std::uint8_t* next, std::size_t positions,
                 const PacketFormat& format) {
  std::optional<RowCode> row = SmallestRow(previous, next, positions, format);
  // Both callers use units of one position, which can cover any row, so an empty result here means
  // that even the dearest packet cost left too many packets.
  if (!row) throw std::invalid_argument("row too wide for its chunk's packet count");
  return std::move(*row);
}

Chunk RunLength(std::uint16_t type, const Picture& picture, std::size_t pixelBytes) {
  const PacketFormat format = RunLengthFormat(pixelBytes);
  const std::size_t positions = RowBytes(picture) / pixelBytes;
  ByteSink body;
  for (std::uint16_t y = 0; y < picture.height; ++y) {
    // A null previous row marks every position as changed, so the search covers the whole row.
    const RowCode row = CodedRow(nullptr, picture.Row(y), positions, format);
    body.U8(static_cast<std::uint8_t>(row.packets)).Append(row.bytes);
  }
  return Chunk{type, body.bytes, {}};
}

std::optional<Chunk> LineCoded(std::uint16_t type, const Picture& previous, const Picture& next,
                               const PacketFormat& format) {
  const std::size_t positions = RowBytes(next) / format.positionBytes;
  const std::optional<Bytes> body =
      LineCodedBody(previous, next, [&](std::uint16_t y) -> std::optional<Bytes> {
        // LineCodedBody asks for changed rows only. One row that cannot be coded ends the whole
        // chunk, as a partial delta would leave wrong pixels behind.
        const std::optional<RowCode> row = SmallestRow(previous.Row(y), next.Row(y), positions, format);
        if (!row) return std::nullopt;
        ByteSink record;
        record.U16(static_cast<std::uint16_t>(row->packets)).Append(row->bytes);
        return record.bytes;
      });
  if (!body) return std::nullopt;
  return Chunk{type, *body, {}};
}

}  // namespace

Chunk SmallestByteRun(const Picture& picture) { return RunLength(kByteRun, picture, 1); }

Chunk SmallestDeepBrun(const Picture& picture) {
  if (picture.bytesPerPixel != 2 && picture.bytesPerPixel != 3)
    throw std::invalid_argument("DEEP_BRUN takes 2- or 3-byte pixels");
  return RunLength(kDeepBrun, picture, picture.bytesPerPixel);
}

std::optional<Chunk> SmallestDeltaFlc(const Picture& previous, const Picture& next) {
  // Positions are bytes and units are words, so a word may start at an odd byte. In a 5-byte row
  // whose byte 0 is unchanged, words at 1 and 3 cover the rest; if all 5 changed, no set of words
  // fits. The limit of 32767 keeps the packet count from reading as a negative skip word.
  return LineCoded(kDeltaFlc, previous, next, DeltaFormat(1, 2, 32767));
}

Chunk SmallestDeepLc(const Picture& previous, const Picture& next) {
  if (next.bytesPerPixel != 2 && next.bytesPerPixel != 3)
    throw std::invalid_argument("DEEP_LC takes 2- or 3-byte pixels");
  // The result can be dereferenced because single-pixel units cover any row, and even 65,535
  // pixels copied in one stretch split into just 517 packets.
  return *LineCoded(kDeepLc, previous, next, DeltaFormat(next.bytesPerPixel, 1, 32767));
}

Chunk SmallestDeltaFli(const Picture& previous, const Picture& next) {
  CheckSameShape(previous, next);
  const std::size_t rowBytes = RowBytes(next);
  std::uint16_t firstLine = 0;
  std::uint16_t lineCount = 0;
  // Finds the span from the first changed row to the last: if rows 10 and 14 changed, firstLine is
  // 10 and lineCount 5. Without changes both stay 0 and no row is written.
  for (std::uint16_t y = 0; y < next.height; ++y) {
    if (std::equal(previous.Row(y), previous.Row(y) + rowBytes, next.Row(y))) continue;
    if (lineCount == 0) firstLine = y;
    lineCount = static_cast<std::uint16_t>(y - firstLine + 1);
  }
  const PacketFormat format = DeltaFormat(1, 1, 255);
  ByteSink body;
  body.U16(firstLine).U16(lineCount);
  for (std::uint16_t y = firstLine; y < firstLine + lineCount; ++y) {
    // An unchanged row inside the span still needs its count byte; SmallestRow gives it no
    // packets, so it is written as a single 0.
    const RowCode row = CodedRow(previous.Row(y), next.Row(y), rowBytes, format);
    body.U8(static_cast<std::uint8_t>(row.packets)).Append(row.bytes);
  }
  return Chunk{kDeltaFli, body.bytes, {}};
}

}  // namespace flicwriter
