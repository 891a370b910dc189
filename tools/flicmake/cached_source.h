// A frame source that keeps the pictures of its first pass in memory, when they fit a budget, so that
// later passes do not decode the input again.
#pragma once

#include <memory>

#include "tools/flicmake/frame_source.h"

namespace flicmake {

constexpr std::size_t kCacheBudgetBytes = std::size_t{512} << 20;

std::unique_ptr<FrameSource> Cached(std::unique_ptr<FrameSource> source, std::size_t budgetBytes);

}  // namespace flicmake
