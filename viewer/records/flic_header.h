// The 128-byte FLIC header and the 16-byte frame header, kept as the bytes read from the file.
#pragma once

#include <cstdint>

#include "common/little_endian.h"

inline constexpr std::uint16_t kMagicFli = 0xAF11;
inline constexpr std::uint16_t kMagicFlc = 0xAF12;
inline constexpr std::uint16_t kFrameMagic = 0xF1FA;
inline constexpr std::int32_t kFlicHeaderSize = 128;

struct FlicHeader {
  std::uint8_t bytes[kFlicHeaderSize] = {};

  std::int32_t size() const { return LoadS32(bytes + 0); }
  std::uint16_t magic() const { return LoadU16(bytes + 4); }
  std::uint16_t frames() const { return LoadU16(bytes + 6); }
  std::uint16_t width() const { return LoadU16(bytes + 8); }
  std::uint16_t height() const { return LoadU16(bytes + 10); }
  std::uint16_t depth() const { return LoadU16(bytes + 12); }
  std::uint16_t speed() const { return LoadU16(bytes + 16); }  // low 16 bits only
  std::uint32_t oframe1() const { return LoadU32(bytes + 80); }
  std::uint32_t oframe2() const { return LoadU32(bytes + 84); }
};

struct FrameHeader {
  std::uint8_t bytes[16] = {};

  std::int32_t size() const { return LoadS32(bytes + 0); }
  std::uint16_t magic() const { return LoadU16(bytes + 4); }
  std::uint16_t chunks() const { return LoadU16(bytes + 6); }
};

struct ChunkHeader {
  std::uint8_t bytes[6] = {};

  std::int32_t size() const { return LoadS32(bytes + 0); }
  std::uint16_t type() const { return LoadU16(bytes + 4); }
  // The body's length as the 16-bit count the decoders take: (size - 6) modulo 65,536.
  std::uint16_t bodyCount() const { return static_cast<std::uint16_t>(LoadU32(bytes + 0) - 6u); }
};
