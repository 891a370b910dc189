/*
 * Turns UTF-8 names into UTF-16 and UTF-16 texts into UTF-8 through buffers of fixed size, so no
 * conversion buffer comes from the heap.
 */
#include "platform/windows/wide_text.h"

namespace windows {

WideName::WideName(std::string_view name) {
  text_[0] = L'\0';
  // UTF-16 never needs more units than UTF-8 has bytes, so up to 1023 bytes always fit with the
  // NUL.
  if (name.size() >= kCapacity) return;
  // MultiByteToWideChar fails on a length of 0, so an empty name skips it and still fits.
  const int length = name.empty() ? 0
                                  : MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(),
                                                        static_cast<int>(name.size()), text_, kCapacity - 1);
  if (length == 0 && !name.empty()) return;
  text_[length] = L'\0';
  fits_ = true;
}

std::string_view FileNamePart(std::string_view path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '\\' || path[i] == '/') start = i + 1;
  }
  return {path.data() + start, path.size() - start};
}

FixedString FromWide(const wchar_t* text, int length) {
  char bytes[FixedString::kCapacity * 4];
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, bytes, sizeof bytes, nullptr, nullptr);
  std::string_view converted(bytes, size > 0 ? static_cast<std::size_t>(size) : 0);
  // A NUL-terminated source converts with its terminator.
  if (!converted.empty() && converted.back() == '\0') converted.remove_suffix(1);
  return FixedString(converted);
}

}  // namespace windows
