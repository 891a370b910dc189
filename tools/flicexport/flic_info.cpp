/*
 * Builds the JSON text for an animation directly in a string stream, first the header fields, then
 * the screen or null, then the records. DescribeFlic copies the header out of the bytes and
 * DescribeRecords walks the rest. Sizes and counts in the file may be wrong, so the walk keeps
 * 64-bit positions and checks them against the real length before each read. It ends early, with
 * the JSON still closed properly, when a record does not fit.
 */
#include "tools/flicexport/flic_info.h"

#include <sstream>

#include "common/little_endian.h"
#include "viewer/container/self_location.h"
#include "viewer/records/flic_header.h"

namespace flicexport {

namespace {

// The frame records where the viewer's first pass finds them: record 0 at the first frame
// position, record 1 behind it (FLC rule or FLI rule), later records back to back.
void DescribeRecords(std::ostringstream& out, const std::vector<std::uint8_t>& flic,
                     const FlicHeader& header) {
  const std::int64_t length = static_cast<std::int64_t>(flic.size());
  std::int64_t position = FirstFramePositionOf(header, 0);
  const bool flcPlacement = header.magic() != kMagicFli && header.magic() != 0;
  out << "\"records\":[";
  // The bound is inclusive: a header with 90 frames yields up to 91 records, the last being the
  // ring frame.
  for (std::uint32_t index = 0; index <= header.frames(); ++index) {
    if (position < 0 || position + 16 > length) break;
    const std::uint8_t* record = flic.data() + position;
    const std::int32_t size = LoadS32(record);
    const std::uint16_t chunks = LoadU16(record + 6);
    out << (index ? "," : "") << "{\"index\":" << index << ",\"offset\":" << position << ",\"size\":" << size
        << ",\"magic\":" << LoadU16(record + 4) << ",\"chunks\":[";
    std::int64_t chunk = position + 16;
    // A record size of 16 or less leaves no room for chunks, so the list stays empty whatever the
    // record's chunk count says.
    const std::int64_t end = position + (size > 16 ? size : 16);
    for (std::uint32_t c = 0; c < chunks && chunk + 6 <= end && chunk + 6 <= length; ++c) {
      const std::int32_t chunkSize = LoadS32(flic.data() + chunk);
      out << (c ? "," : "") << "{\"type\":" << LoadU16(flic.data() + chunk + 4) << ",\"size\":" << chunkSize
          << "}";
      // A chunk smaller than its own 6-byte header is still listed, but ends the record: a size of
      // 0 would repeat the same chunk and a negative one would step backwards.
      if (chunkSize < 6) break;
      chunk += chunkSize;
    }
    out << "]}";
    // Under the FLI rule record 1 is located from 128, not from where record 0 was found: a first
    // record of 1000 bytes puts it at 1128.
    const std::int64_t next =
        index == 0 && !flcPlacement ? 128 + static_cast<std::int64_t>(size) : position + size;
    if (size <= 0) break;
    position = next;
  }
  out << "]";
}

}  // namespace

std::string DescribeFlic(const std::vector<std::uint8_t>& flic, const ShownFrame* screen) {
  FlicHeader header;
  for (std::size_t i = 0; i < sizeof header.bytes && i < flic.size(); ++i) header.bytes[i] = flic[i];
  std::ostringstream out;
  out << "{\"size\":" << header.size() << ",\"magic\":" << header.magic() << ",\"frames\":" << header.frames()
      << ",\"width\":" << header.width() << ",\"height\":" << header.height()
      << ",\"depth\":" << header.depth() << ",\"speed\":" << LoadU32(header.bytes + 16)
      << ",\"oframe1\":" << header.oframe1() << ",\"oframe2\":" << header.oframe2()
      << ",\"frame_delay_ms\":" << HeaderDelayOf(header) << ",\"total_bytes\":" << flic.size() << ",";
  if (screen != nullptr) {
    out << "\"mode\":{\"number\":" << screen->modeNumber << ",\"width\":" << screen->screenWidth
        << ",\"height\":" << screen->screenHeight << ",\"bits\":" << screen->bitsPerPixel
        << ",\"bytes_per_line\":" << screen->bytesPerLine << ",\"offset_x\":" << screen->offsetX
        << ",\"offset_y\":" << screen->offsetY << "},";
  } else {
    out << "\"mode\":null,";
  }
  DescribeRecords(out, flic, header);
  out << "}";
  return out.str();
}

}  // namespace flicexport
