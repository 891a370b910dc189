// A small JSON reader for checking the export tool's --info output: one whole value or nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace exporttest {

struct Json {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool flag = false;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;

  bool Has(const std::string& key) const;
  // The member named `key`, or a null value when there is none.
  const Json& operator[](const std::string& key) const;
  std::int64_t Int() const { return static_cast<std::int64_t>(number); }
};

// The value that makes up all of `text` (white space around it allowed); nothing if it is not JSON.
std::optional<Json> ParseJson(const std::string& text);

}  // namespace exporttest
