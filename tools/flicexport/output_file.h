// Closing an output file of the export tool so that a failed write leaves nothing half-written.
#pragma once

#include <cstdio>
#include <string>

namespace flicexport {

// Closes `file` (written to `path`). When the output failed, before or at the close, the file is
// removed if it is a regular one (a device or pipe it was pointed at is left alone). Returns the
// reason a close failed, empty when it succeeded.
std::string CloseOutput(std::FILE* file, const std::string& path, bool failed);

}  // namespace flicexport
