// The host's copy between two files for the faces on Linux.
#pragma once

#include <cstdint>

#include "machine/dos/dos_files.h"

namespace posix {

// A step of DosFiles::CopyRest. Where both files' positions lie at the same place within a page
// the kernel copies (copy_file_range), whole pages, as cp does; otherwise, and where the kernel
// does not copy between the two files or reports an error, one read of up to 1 MiB and its
// writes, which also tell whether an error lies in reading or writing. (Into a self-viewing file
// the FLIC lands behind the viewer, at an offset that is no multiple of a page: there the
// kernel's copy measured a quarter slower than 1 MiB reads and writes.)
machine::HostCopyStep CopyStep(machine::host::File from, std::int64_t fromPosition, machine::host::File to,
                               std::uint32_t count);

}  // namespace posix
