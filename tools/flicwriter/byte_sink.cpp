// Little-endian appends onto a byte vector, the one way the writer lays out multi-byte fields.
#include "tools/flicwriter/flic_writer.h"

namespace flicwriter {

ByteSink& ByteSink::U8(std::uint8_t v) {
  bytes.push_back(v);
  return *this;
}

ByteSink& ByteSink::S8(std::int8_t v) { return U8(static_cast<std::uint8_t>(v)); }

ByteSink& ByteSink::U16(std::uint16_t v) {
  U8(static_cast<std::uint8_t>(v));
  return U8(static_cast<std::uint8_t>(v >> 8));
}

ByteSink& ByteSink::S16(std::int16_t v) { return U16(static_cast<std::uint16_t>(v)); }

ByteSink& ByteSink::U32(std::uint32_t v) {
  U16(static_cast<std::uint16_t>(v));
  return U16(static_cast<std::uint16_t>(v >> 16));
}

ByteSink& ByteSink::Append(const Bytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
  return *this;
}

}  // namespace flicwriter
