#include "platform/web/own_file.h"

#include "common/little_endian.h"
#include "platform/web/page_bridge.h"
#include "viewer/container/self_location.h"

namespace web {

namespace {

constexpr std::uint32_t kTrailerSize = 4;
constexpr std::uint32_t kHeaderSize = 128;
// The stand-in for the viewer's bytes in front of a FLIC: the trailer of a self-viewing file is
// never 0.
constexpr std::uint32_t kStandIn = 16;

const char* ownName = "";

// The page's file holds a FLIC at `start`, by the viewer's test of a file it is given.
bool HoldsFlicAt(std::uint32_t start, std::uint32_t size) {
  FlicHeader header;
  const std::uint32_t headerBytes = size - start < kHeaderSize ? size - start : kHeaderSize;
  anivu_file_read(header.bytes, start, headerBytes);
  std::uint8_t record[6];
  const std::uint64_t recordAt = std::uint64_t{start} + FirstRecordOffset(header);
  const bool recordHeld = recordAt + sizeof record <= size;
  if (recordHeld) anivu_file_read(record, static_cast<std::uint32_t>(recordAt), sizeof record);
  return IsFlicAnimation(header, recordHeld ? record : nullptr);
}

struct Layout {
  std::uint32_t flicStart = 0;  // 0: the page's file is a program, taken as it is
  std::uint32_t size = 0;
};

Layout Measure() {
  const std::uint32_t size = anivu_file_size();
  if (size >= kTrailerSize + kHeaderSize) {
    std::uint8_t trailer[kTrailerSize];
    anivu_file_read(trailer, size - kTrailerSize, kTrailerSize);
    const std::uint32_t start = LoadU32(trailer);
    if (start > 0 && start <= size - kTrailerSize - kHeaderSize && HoldsFlicAt(start, size - kTrailerSize))
      return {0, size};
  }
  return {kStandIn, kStandIn + size + kTrailerSize};
}

Layout layout;  // of the file the page opened, measured when the name is given

// Copies the part of [from, from + length) that [position, position + count) covers.
std::uint32_t Overlap(std::uint32_t position, std::uint32_t count, std::uint32_t from, std::uint32_t length,
                      std::uint32_t& skip) {
  const std::uint32_t start = position > from ? position : from;
  const std::uint32_t end = position + count < from + length ? position + count : from + length;
  // For position 10, count 20 and a part starting at 16, skip is 6 and 14 bytes are copied.
  skip = start - position;
  return end > start ? end - start : 0;
}

}  // namespace

void SetOwnFileName(const char* name) {
  ownName = name;
  layout = Measure();
}

bool OpenedFileIsNoFlic() {
  return anivu_file_opened() && layout.flicStart != 0 && !HoldsFlicAt(0, anivu_file_size());
}

bool IsOwnFile(std::string_view name) { return name == ownName; }

std::uint32_t OwnFileSize() { return layout.size; }

std::uint32_t ReadOwnFile(std::uint32_t position, std::uint8_t* out, std::uint32_t count) {
  if (position >= layout.size) return 0;
  if (count > layout.size - position) count = layout.size - position;
  if (layout.flicStart == 0) {
    anivu_file_read(out, position, count);
    return count;
  }
  const std::uint32_t flicSize = layout.size - layout.flicStart - kTrailerSize;
  for (std::uint32_t i = 0; i < count; ++i) out[i] = 0;
  std::uint32_t skip = 0;
  if (const std::uint32_t n = Overlap(position, count, layout.flicStart, flicSize, skip); n != 0) {
    anivu_file_read(out + skip, position + skip - layout.flicStart, n);
  }
  std::uint8_t trailer[kTrailerSize];
  StoreU32(trailer, layout.flicStart);
  const std::uint32_t trailerAt = layout.size - kTrailerSize;
  if (const std::uint32_t n = Overlap(position, count, trailerAt, kTrailerSize, skip); n != 0) {
    for (std::uint32_t i = 0; i < n; ++i) out[skip + i] = trailer[position + skip - trailerAt + i];
  }
  return count;
}

}  // namespace web
