// Base64 (RFC 4648, with padding), the form in which a web page carries its animation.
#pragma once

#include <cstdint>

// Characters EncodeBase64 writes for `count` bytes.
constexpr std::uint32_t Base64Length(std::uint32_t count) { return (count + 2) / 3 * 4; }
// Writes Base64Length(count) characters to `out`; a last group of one or two bytes is padded.
void EncodeBase64(const std::uint8_t* bytes, std::uint32_t count, char* out);
