// The viewers anipak can put in front of an animation, chosen with --target=NAME; the first row
// of a table is the default.
#pragma once

#include <cstdint>
#include <string_view>

struct EmbeddedViewer {
  const std::uint8_t* bytes;
  std::uint32_t length;  // 0: this target was not built into this anipak
};

enum class Packing : std::uint8_t {
  Program,  // viewer | FLIC bytes | StubLength: the program finds the animation behind itself
  Page,     // one web page: the page's text with the FLIC in base64 at its @FLIC@ marker
};

struct Target {
  std::string_view name;
  EmbeddedViewer viewer;
  Packing packing;
  std::string_view extension;  // of the output name: "EXE", "HTML"
};
