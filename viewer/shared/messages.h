// Fatal messages of the viewer.
#pragma once

#include <string_view>

#include "common/fixed_string.h"
#include "common/hex.h"
#include "viewer/records/context.h"

// Text mode, "Error: " + message, the error exit code.
[[noreturn]] void FatalError(ViewerContext& ctx, std::string_view message);
// FatalError with: Bad parameter, "<parameter>".
[[noreturn]] void BadParameter(ViewerContext& ctx, const FixedString& parameter);
