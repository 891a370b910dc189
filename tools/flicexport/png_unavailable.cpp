// The PNG writer of a build without a PNG library (the Windows build): PNG output is refused
// with a message that names the formats this build writes.
#include "tools/flicexport/png_writer.h"

namespace flicexport {

bool WritePng(const std::string&, std::uint32_t, std::uint32_t, const std::vector<std::uint8_t>&,
              std::string& error) {
  error = "this build writes no PNG files; use --raw or --native";
  return false;
}

}  // namespace flicexport
