// The packer of the DOS programs' load images and its reference unpacker (the format is described
// at the top of lz_pack.cpp; runtime/unpack.asm is the unpacker the programs carry).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace dospack {

// The longest copy and the farthest offset a packed stream uses.
inline constexpr std::uint32_t kMaxMatchLength = 0xFFFF;
inline constexpr std::uint32_t kMaxOffset = 0x10000;

// The shortest stream that unpacks to `data` (an optimal parse over the matches the search finds).
std::vector<std::uint8_t> Pack(std::span<const std::uint8_t> data);

// The `size` bytes `packed` unpacks to; nothing when the stream is malformed, ends early, copies
// from before the start or would produce more than `size` bytes.
std::optional<std::vector<std::uint8_t>> Unpack(std::span<const std::uint8_t> packed, std::size_t size);

}  // namespace dospack
