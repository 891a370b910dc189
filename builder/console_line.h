// A console line composed from several texts without the 255-character cut of FixedString, so that a
// progress or error line naming a long file is written whole.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "machine/services.h"

class ConsoleLine {
 public:
  ConsoleLine& operator<<(std::string_view text) {
    for (char c : text) {
      if (length_ < text_.size()) text_[length_++] = c;
    }
    return *this;
  }
  void WriteTo(machine::Services& machine) const {
    machine.WriteLine(std::string_view(text_.data(), length_));
  }

 private:
  std::array<char, 1024> text_{};
  std::size_t length_ = 0;
};
