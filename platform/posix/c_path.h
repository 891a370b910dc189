// A name as the NUL-terminated text the system calls take (paths, environment variable names).
// A name the system's path limit cannot hold does not fit; the system would refuse it with
// ENAMETOOLONG.
#pragma once

#include <limits.h>

#include <cstring>
#include <string_view>

namespace machine::host {

class CPath {
 public:
  explicit CPath(std::string_view name) : fits_(name.size() < sizeof text_) {
    const std::size_t length = fits_ ? name.size() : 0;
    std::memcpy(text_, name.data(), length);
    text_[length] = '\0';
  }
  bool Fits() const { return fits_; }
  const char* c_str() const { return text_; }

 private:
  bool fits_;
  char text_[PATH_MAX];
};

}  // namespace machine::host
