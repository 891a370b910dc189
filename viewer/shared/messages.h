// Fatal messages of the viewer.
#pragma once

#include <string_view>

#include "common/fixed_string.h"
#include "common/hex.h"
#include "viewer/records/context.h"

// One line: "Error: " + name + rest, the name (a host's path) written whole.
void WriteErrorLine(machine::Machine& machine, const std::string_view& name, const std::string_view& rest);
// Text mode, "Error: " + message + rest, the error exit code. The message is written whole: it
// may be a path.
[[noreturn]] void FatalError(ViewerContext& ctx, const std::string_view& message,
                             const std::string_view& rest = {});
// FatalError with: Bad parameter, "<parameter>".
[[noreturn]] void BadParameter(ViewerContext& ctx, const FixedString& parameter);
