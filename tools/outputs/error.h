// The one kind of failure the tools that write files report: a message that names the file and the
// problem, shown as one "Error: " line with exit code 1.
#pragma once

#include <stdexcept>
#include <string>

namespace outputs {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace outputs
