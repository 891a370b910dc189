// Rows of the line-coded delta chunks: unchanged rows become skip words of at most 1,000 rows each.
#include "tools/flicwriter/line_coded.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace flicwriter {

// The pixel vectors' sizes are compared too, since they are stored apart from width and height and
// callers read both pictures at the same row offsets.
void CheckSameShape(const Picture& previous, const Picture& next) {
  if (previous.width != next.width || previous.height != next.height ||
      previous.bytesPerPixel != next.bytesPerPixel || previous.pixels.size() != next.pixels.size()) {
    throw std::invalid_argument("delta between pictures of different shapes");
  }
}

std::size_t RowBytes(const Picture& picture) {
  return static_cast<std::size_t>(picture.width) * picture.bytesPerPixel;
}

std::optional<Bytes> LineCodedBody(const Picture& previous, const Picture& next,
                                   const std::function<std::optional<Bytes>(std::uint16_t y)>& record) {
  CheckSameShape(previous, next);
  ByteSink records;
  std::int16_t lineCount = 0;
  std::size_t pendingSkip = 0;
  for (std::uint16_t y = 0; y < next.height; ++y) {
    if (std::memcmp(previous.Row(y), next.Row(y), RowBytes(next)) == 0) {
      ++pendingSkip;
      continue;
    }
    // Skips are written only once a changed row follows: 2,500 unchanged rows before one give
    // -1000, -1000 and -500, while unchanged rows at the bottom of the picture write nothing.
    for (; pendingSkip > 0; pendingSkip -= std::min<std::size_t>(pendingSkip, 1000)) {
      records.S16(static_cast<std::int16_t>(-static_cast<int>(std::min<std::size_t>(pendingSkip, 1000))));
    }
    const std::optional<Bytes> row = record(y);
    if (!row) return std::nullopt;
    records.Append(*row);
    ++lineCount;
  }
  // The line count comes first in the body but is known only after the last row, hence the second
  // sink. It counts changed rows, not skip words.
  ByteSink body;
  body.S16(lineCount).Append(records.bytes);
  return body.bytes;
}

}  // namespace flicwriter
