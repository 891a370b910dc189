// The row structure DELTA_FLC and DEEP_LC share: a line count, then for each changed row the words
// that skip the unchanged rows before it and the row's own record.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "tools/flicwriter/flic_writer.h"

namespace flicwriter {

// `record` gives the record of changed row y (its packet count word and packets), or nothing when the
// row cannot be coded, which leaves the whole body uncodable.
std::optional<Bytes> LineCodedBody(const Picture& previous, const Picture& next,
                                   const std::function<std::optional<Bytes>(std::uint16_t y)>& record);

// Both pictures have one shape; throws otherwise.
void CheckSameShape(const Picture& previous, const Picture& next);

std::size_t RowBytes(const Picture& picture);

}  // namespace flicwriter
