/*
 * Reads JSON text into a tree of Json values by recursive descent. ParseJson runs one Parser over
 * the text: Value picks the form from the next character, and Array and Object call Value again
 * for what they hold. The calls share one read position, and a false from one of them ends the
 * whole parse.
 */
#include "tests/flicexport/json_value.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace exporttest {

bool Json::Has(const std::string& key) const {
  for (const auto& member : members)
    if (member.first == key) return true;
  return false;
}

const Json& Json::operator[](const std::string& key) const {
  // One null value serves every failed lookup, so chained lookups work and Int() on a missing
  // member gives 0; Has tells the two apart. With a repeated key the first member wins.
  static const Json kNone;
  for (const auto& member : members)
    if (member.first == key) return member.second;
  return kNone;
}

namespace {

class Parser {
 public:
  explicit Parser(const std::string& text) : text_(text) {}

  // `out` must be a fresh Json: null and false leave its defaults in place, and strings and items
  // are appended.
  bool Value(Json& out) {
    SkipSpace();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '{') return Object(out);
    if (c == '[') return Array(out);
    if (c == '"') {
      out.kind = Json::Kind::kString;
      return String(out.text);
    }
    if (Word("null")) return true;
    if (Word("true")) {
      out.kind = Json::Kind::kBool;
      out.flag = true;
      return true;
    }
    if (Word("false")) {
      out.kind = Json::Kind::kBool;
      return true;
    }
    return Number(out);
  }

  bool AtEnd() {
    SkipSpace();
    return at_ == text_.size();
  }

 private:
  void SkipSpace() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }

  bool Take(char c) {
    SkipSpace();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  bool Word(const char* word) {
    const std::size_t length = std::strlen(word);
    if (text_.compare(at_, length, word) != 0) return false;
    at_ += length;
    return true;
  }

  bool Number(Json& out) {
    const char* start = text_.c_str() + at_;
    // Turns away what strtod would also accept, such as a leading + or "nan". At the end of the
    // text this reads the terminating zero and fails.
    if (*start != '-' && !std::isdigit(static_cast<unsigned char>(*start))) return false;
    char* end = nullptr;
    out.number = std::strtod(start, &end);
    if (end == start) return false;
    out.kind = Json::Kind::kNumber;
    at_ += static_cast<std::size_t>(end - start);
    return true;
  }

  // Strings of the tool's output: plain characters and the simple escapes.
  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return false;
      const char e = text_[at_++];
      const char* from = "\"\\/bfnrt";
      const char* to = "\"\\/\b\f\n\r\t";
      const char* found = std::strchr(from, e);
      if (e == '\0' || found == nullptr) return false;
      out += to[found - from];
    }
    return false;
  }

  bool Array(Json& out) {
    out.kind = Json::Kind::kArray;
    Take('[');
    if (Take(']')) return true;
    do {
      out.items.emplace_back();
      // After a comma a value must follow, so in [1,] Value meets the bracket and fails.
      if (!Value(out.items.back())) return false;
    } while (Take(','));
    return Take(']');
  }

  bool Object(Json& out) {
    out.kind = Json::Kind::kObject;
    Take('{');
    if (Take('}')) return true;
    do {
      std::string key;
      SkipSpace();
      if (!String(key) || !Take(':')) return false;
      out.members.emplace_back(key, Json{});
      if (!Value(out.members.back().second)) return false;
    } while (Take(','));
    return Take('}');
  }

  const std::string& text_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<Json> ParseJson(const std::string& text) {
  Parser parser(text);
  Json value;
  if (!parser.Value(value) || !parser.AtEnd()) return std::nullopt;
  return value;
}

}  // namespace exporttest
