/*
 * Closes an output file and returns the reason if that fails; after any failure a regular file is
 * deleted, while pipes and devices are left.
 */
#include "tools/flicexport/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace flicexport {

std::string CloseOutput(std::FILE* file, const std::string& path, bool failed) {
  struct stat info {};
  const bool regular = ::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode);
  std::string reason;
  if (std::fclose(file) != 0) reason = std::strerror(errno);
  if ((failed || !reason.empty()) && regular) ::unlink(path.c_str());
  return reason;
}

}  // namespace flicexport
