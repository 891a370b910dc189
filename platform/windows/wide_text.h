// Text between the core's UTF-8 and the UTF-16 of the Windows calls.
#pragma once

#include <windows.h>

#include <string_view>

#include "common/fixed_string.h"

namespace windows {

// A UTF-8 name as the NUL-terminated UTF-16 text the W calls take. A name that does not fit, or
// is not UTF-8, does not convert; the system would refuse it with ERROR_FILENAME_EXCED_RANGE.
class WideName {
 public:
  static constexpr int kCapacity = 1024;
  explicit WideName(std::string_view name);
  bool Fits() const { return fits_; }
  const wchar_t* c_str() const { return text_; }

 private:
  bool fits_ = false;
  wchar_t text_[kCapacity];
};

// The name behind the last "\\" or "/" of a path: a file's name without its folder.
std::string_view FileNamePart(std::string_view path);

// UTF-16 text (`length` units, or up to its NUL when -1) as UTF-8, cut at 255 bytes.
FixedString FromWide(const wchar_t* text, int length = -1);

}  // namespace windows
