// The viewer stubs generated into a builder program at build time, one row per target; the
// first is the default.
#pragma once

#include <span>

#include "builder/targets.h"

std::span<const StubTarget> EmbeddedStubs();
