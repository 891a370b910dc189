// The reference unpacker of the packed load images (format: lz_pack.cpp): the build step checks
// every packed image with it, and the tests hold the packer to it.
#include "platform/dos/pack/lz_pack.h"

namespace dospack {
namespace {

class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> in) : in_(in) {}

  bool Bit(bool& bit) {
    if (bitsLeft_ == 0) {
      if (!Byte(flags_)) return false;
      bitsLeft_ = 8;
    }
    --bitsLeft_;
    bit = (flags_ >> bitsLeft_) & 1;
    return true;
  }
  bool Byte(std::uint8_t& byte) {
    if (at_ == in_.size()) return false;
    byte = in_[at_++];
    return true;
  }
  // A gamma number up to `limit`.
  bool Gamma(std::uint32_t limit, std::uint32_t& n) {
    n = 1;
    for (;;) {
      bool more, bit;
      if (!Bit(more)) return false;
      if (!more) return true;
      if (!Bit(bit)) return false;
      n = n * 2 + bit;
      if (n > limit) return false;
    }
  }

 private:
  std::span<const std::uint8_t> in_;
  std::size_t at_ = 0;
  std::uint8_t flags_ = 0;
  int bitsLeft_ = 0;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> Unpack(std::span<const std::uint8_t> packed, std::size_t size) {
  BitReader in(packed);
  std::vector<std::uint8_t> out;
  out.reserve(size);
  while (out.size() < size) {
    bool copy;
    if (!in.Bit(copy)) return std::nullopt;
    if (!copy) {
      std::uint8_t byte;
      if (!in.Byte(byte)) return std::nullopt;
      out.push_back(byte);
      continue;
    }
    std::uint32_t high, lengthLess1;
    std::uint8_t low;
    if (!in.Gamma(256, high) || !in.Byte(low) || !in.Gamma(kMaxMatchLength - 1, lengthLess1)) {
      return std::nullopt;
    }
    const std::size_t offset = (high - 1) * 256 + low + 1;
    const std::size_t length = lengthLess1 + 1;
    if (offset > out.size() || length > size - out.size()) return std::nullopt;
    for (std::size_t i = 0; i < length; ++i) out.push_back(out[out.size() - offset]);
  }
  return out;
}

}  // namespace dospack
