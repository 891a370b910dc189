// The lines of a run that nobody can read: a viewer started with no terminal (from a file
// manager's desktop entry) also shows an error's lines in SDL's message box.
#pragma once

#include <cstddef>
#include <string_view>

namespace machine {

class LineBox {
 public:
  // Keeps `line` for the box, when the lines may need one; what does not fit is dropped.
  void Hold(std::string_view line);
  // After a run that ends with `exitCode`: the lines held, in a message box titled by the name
  // of `ownFile` without its folder, when the run failed, no terminal and no file or pipe takes
  // its output and a graphical display is named. Returns when the box is closed.
  void ShowIfUnread(int exitCode, std::string_view ownFile);

 private:
  static constexpr std::size_t kCapacity = 4096;
  char text_[kCapacity + 1] = {};
  std::size_t length_ = 0;
};

}  // namespace machine
