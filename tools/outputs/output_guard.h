// The tools replace an existing output only when it already is a file of the format they write (or
// empty), so a mistyped name does not destroy a picture or a video; --force replaces anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace outputs {

enum class Written { kFlic, kGif, kPng, kWebp, kMp4, kMatroska };

// A raw FLIC's start: magic AF11h or AF12h, or magic 0 (15-bit files) whose size field is the
// file's length.
bool LooksLikeFlic(const std::uint8_t* bytes, std::size_t length);

// Throws Error when `path` is an existing regular file, not empty, that does not start as a file of
// `format` does, unless `force`.
void GuardOutput(const std::string& path, Written format, bool force);

}  // namespace outputs
