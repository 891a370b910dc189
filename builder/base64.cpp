/*
 * Turns bytes into Base64 text, three bytes to four characters, without line breaks or a
 * terminating null.
 */
#include "builder/base64.h"

namespace {

constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

void EncodeBase64(const std::uint8_t* bytes, std::uint32_t count, char* out) {
  for (std::uint32_t i = 0; i < count; i += 3) {
    const std::uint32_t left = count - i;
    // Missing bytes count as zero bits: a lone 4Dh gives 4D0000h, digits 19 and 16, hence "TQ==".
    const std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16 |
                                (left > 1 ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0) |
                                (left > 2 ? bytes[i + 2] : 0);
    *out++ = kDigits[group >> 18];
    *out++ = kDigits[group >> 12 & 63];
    *out++ = left > 1 ? kDigits[group >> 6 & 63] : '=';
    *out++ = left > 2 ? kDigits[group & 63] : '=';
  }
}
