// Packs a DOS program's load image. The format, LZ77 over a bit stream interleaved with whole
// bytes, is shaped so that the real-mode unpacker (runtime/unpack.asm) stays a few dozen
// instructions:
//
//   Bits are read most significant first from flag bytes. A flag byte is taken from the stream at
//   the moment the first of its bits is needed, so it stands in front of the bytes of the tokens
//   its bits begin.
//   gamma(n), n >= 1: for each bit of n below its leading 1, from the top, a 1 bit and then that
//   bit; then a 0 bit. 1 is "0", 2 is "100", 3 is "110", 4 is "10100".
//   Tokens follow each other until the output has the length the unpacker was given (there is no
//   end marker):
//     0, byte b                              the literal byte b.
//     1, gamma(h + 1), byte l, gamma(n - 1)  n >= 2 bytes copied from h * 256 + l + 1 bytes back
//                                            (h <= 255: up to 65,536 back). The copy runs forward
//                                            byte by byte, so it may overlap its own output.
//
// A literal costs 9 bits; a copy 1 + |gamma(h + 1)| + 8 + |gamma(n - 1)|. The parse is optimal
// for that cost over the candidate copies the search finds.
#include "platform/dos/pack/lz_pack.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace dospack {
namespace {

// Positions searched back per position, nearest first; more costs time for little gain.
constexpr int kMaxCandidates = 4096;
// Copies up to this length are weighed at every length; longer ones at their full length only.
constexpr std::uint32_t kDenseLengths = 64;
// A copy this long is taken at once: the positions it covers are not searched (runs of one byte
// would otherwise cost a comparison of the whole run at each of their positions).
constexpr std::uint32_t kTakenLength = 1024;

std::uint32_t GammaBits(std::uint32_t n) { return 2 * (std::bit_width(n) - 1) + 1; }

std::uint32_t CopyBits(std::uint32_t offset, std::uint32_t length) {
  return 1 + GammaBits((offset - 1) / 256 + 1) + 8 + GammaBits(length - 1);
}

struct Step {
  std::uint32_t length = 1;  // 1: a literal
  std::uint32_t offset = 0;
};

// Finds, for every length a copy at `at` can have, a nearest offset (walking the chain of
// earlier positions with the same two bytes) and lets `take(length, offset)` weigh it.
class CopySearch {
 public:
  explicit CopySearch(std::span<const std::uint8_t> data)
      : data_(data), head_(0x10000, -1), previous_(data.size(), -1) {}

  template <typename Take>
  void Search(std::size_t at, Take take) const {
    if (at + 1 >= data_.size()) return;
    const std::uint32_t limit =
        static_cast<std::uint32_t>(std::min<std::size_t>(data_.size() - at, kMaxMatchLength));
    std::uint32_t best = 1;
    int candidates = 0;
    for (std::int32_t from = head_[Key(at)];
         from >= 0 && at - from <= kMaxOffset && candidates < kMaxCandidates;
         from = previous_[from], ++candidates) {
      if (data_[from + best] != data_[at + best]) continue;
      std::uint32_t length = 0;
      while (length < limit && data_[from + length] == data_[at + length]) ++length;
      if (length <= best) continue;
      const std::uint32_t offset = static_cast<std::uint32_t>(at - from);
      for (std::uint32_t n = best + 1; n <= std::min(length, kDenseLengths); ++n) take(n, offset);
      if (length > kDenseLengths) take(length, offset);
      best = length;
      if (best == limit) break;
    }
  }

  void Insert(std::size_t at) {
    if (at + 1 >= data_.size()) return;
    previous_[at] = head_[Key(at)];
    head_[Key(at)] = static_cast<std::int32_t>(at);
  }

 private:
  std::uint32_t Key(std::size_t at) const { return data_[at] | data_[at + 1] << 8; }

  std::span<const std::uint8_t> data_;
  std::vector<std::int32_t> head_;
  std::vector<std::int32_t> previous_;
};

class BitWriter {
 public:
  void Bit(bool bit) {
    if (bitsLeft_ == 0) {
      flags_ = out_.size();
      out_.push_back(0);
      bitsLeft_ = 8;
    }
    --bitsLeft_;
    if (bit) out_[flags_] |= static_cast<std::uint8_t>(1 << bitsLeft_);
  }
  void Byte(std::uint8_t byte) { out_.push_back(byte); }
  void Gamma(std::uint32_t n) {
    for (int bit = std::bit_width(n) - 2; bit >= 0; --bit) {
      Bit(true);
      Bit((n >> bit) & 1);
    }
    Bit(false);
  }
  std::vector<std::uint8_t> Take() { return std::move(out_); }

 private:
  std::vector<std::uint8_t> out_;
  std::size_t flags_ = 0;
  int bitsLeft_ = 0;
};

// The cheapest way to each position: the step that reaches it.
std::vector<Step> Parse(std::span<const std::uint8_t> data) {
  constexpr std::uint64_t kUnreached = std::numeric_limits<std::uint64_t>::max();
  std::vector<std::uint64_t> cost(data.size() + 1, kUnreached);
  std::vector<Step> arrival(data.size() + 1);
  cost[0] = 0;
  CopySearch search(data);
  for (std::size_t at = 0; at < data.size();) {
    const auto relax = [&](std::uint32_t length, std::uint32_t offset, std::uint64_t bits) {
      if (cost[at] + bits < cost[at + length]) {
        cost[at + length] = cost[at] + bits;
        arrival[at + length] = {length, offset};
      }
    };
    relax(1, 0, 9);
    std::uint32_t longest = 1;
    search.Search(at, [&](std::uint32_t length, std::uint32_t offset) {
      relax(length, offset, CopyBits(offset, length));
      longest = length;
    });
    const std::size_t next = at + (longest >= kTakenLength ? longest : 1);
    for (; at < next; ++at) search.Insert(at);
  }
  std::vector<Step> steps;
  for (std::size_t at = data.size(); at > 0; at -= arrival[at].length) steps.push_back(arrival[at]);
  std::reverse(steps.begin(), steps.end());
  return steps;
}

}  // namespace

std::vector<std::uint8_t> Pack(std::span<const std::uint8_t> data) {
  BitWriter out;
  std::size_t at = 0;
  for (const Step& step : Parse(data)) {
    if (step.length == 1) {
      out.Bit(false);
      out.Byte(data[at]);
    } else {
      out.Bit(true);
      out.Gamma((step.offset - 1) / 256 + 1);
      out.Byte(static_cast<std::uint8_t>(step.offset - 1));
      out.Gamma(step.length - 1);
    }
    at += step.length;
  }
  return out.Take();
}

}  // namespace dospack
