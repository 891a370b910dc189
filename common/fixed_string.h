// A string of at most 255 characters in fixed storage: the text type of the core,
// which allocates nothing. Appends past the capacity are cut off.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/decimal.h"

class FixedString {
 public:
  static constexpr std::uint16_t kCapacity = 255;

  FixedString() = default;
  // The text by reference: on the Windows x64 ABI a view goes through memory either way, and the
  // many conversions are smaller calls without the copy.
  FixedString(const std::string_view& text) { Append(text); }  // NOLINT: implicit on purpose

  std::uint16_t Length() const { return length_; }
  bool Empty() const { return length_ == 0; }
  char operator[](std::uint16_t i) const { return data_[i]; }
  char& operator[](std::uint16_t i) { return data_[i]; }
  std::string_view View() const { return {data_, length_}; }
  operator std::string_view() const { return View(); }  // NOLINT
  // The characters followed by a NUL, for host calls that take C strings.
  const char* CStr() const { return data_; }

  FixedString& Append(std::string_view text) {
    for (char c : text) Append(c);
    return *this;
  }
  FixedString& Append(char c) {
    if (length_ < kCapacity) {
      data_[length_++] = c;
      data_[length_] = '\0';
    }
    return *this;
  }
  // Decimal, no leading blanks or zeros.
  FixedString& AppendDecimal(std::int64_t value) {
    char digits[kMaxDecimalDigits];
    char* const end = digits + sizeof digits;
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const char* first = DecimalDigits(magnitude, end);
    if (value < 0) Append('-');
    return Append(std::string_view(first, static_cast<std::size_t>(end - first)));
  }
  // Keeps the first `length` characters.
  void Truncate(std::uint16_t length) {
    if (length < length_) {
      length_ = static_cast<std::uint8_t>(length);
      data_[length_] = '\0';
    }
  }
  FixedString Substring(std::uint16_t start, std::uint16_t count) const {
    FixedString out;
    for (std::uint16_t i = start; i < length_ && i - start < count; ++i) out.Append(data_[i]);
    return out;
  }

 private:
  char data_[kCapacity + 1] = {};
  std::uint8_t length_ = 0;
};

inline bool operator==(const FixedString& a, std::string_view b) { return a.View() == b; }
