// The packer of the DOS programs against its reference unpacker, the exact bits of the format the
// real-mode unpacker reads, and the layout of a packed load module.
#include "platform/dos/pack/lz_pack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "platform/dos/pack/packed_module.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Random(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

// `block`, then `gap` bytes of other noise, then `block` again: one copy from block + gap back.
Bytes RepeatedAfter(std::size_t gap, std::size_t block) {
  Bytes bytes = Random(block, 1);
  const Bytes noise = Random(gap, 2);
  bytes.insert(bytes.end(), noise.begin(), noise.end());
  bytes.insert(bytes.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(block));
  return bytes;
}

// Runs of one byte whose lengths straddle the length code's boundaries and the longest copy.
Bytes Runs() {
  Bytes bytes;
  std::uint8_t value = 0;
  for (std::size_t run : {2, 3, 4, 5, 8, 9, 16, 17, 255, 256, 257, 258, 65535, 65536, 65537, 65538}) {
    bytes.insert(bytes.end(), run, value);
    value = static_cast<std::uint8_t>(value + 0x51);
  }
  return bytes;
}

Bytes Text() {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "frame " + std::to_string(i * 7 % 113) + " of the animation; ";
  return {text.begin(), text.end()};
}

struct RoundTripCase {
  const char* name;
  Bytes data;
  std::size_t maxPacked;  // what a packer that finds the copies stays within
};

void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }

class PackRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(PackRoundTrip, UnpacksToTheDataAndFindsItsCopies) {
  const RoundTripCase& c = GetParam();
  const Bytes packed = dospack::Pack(c.data);
  EXPECT_LE(packed.size(), c.maxPacked);
  const auto unpacked = dospack::Unpack(packed, c.data.size());
  ASSERT_TRUE(unpacked.has_value());
  EXPECT_TRUE(*unpacked == c.data);
}

INSTANTIATE_TEST_SUITE_P(
    Data, PackRoundTrip,
    testing::Values(RoundTripCase{"empty", {}, 0}, RoundTripCase{"one_byte", {0xA5}, 2},
                    RoundTripCase{"two_bytes", {7, 7}, 3},
                    // Incompressible data grows by its flag bits only.
                    RoundTripCase{"random", Random(20000, 3), 20000 * 9 / 8 + 1},
                    RoundTripCase{"all_zero", Bytes(70000, 0), 24},
                    RoundTripCase{"runs_at_length_boundaries", Runs(), 200},
                    RoundTripCase{"text", Text(), 2400},
                    // The farthest copy reaches 65,536 bytes back; one byte farther is out of reach.
                    RoundTripCase{"copy_at_farthest_offset", RepeatedAfter(65536 - 4000, 4000),
                                  65536 * 9 / 8 + 100},
                    RoundTripCase{"copy_beyond_farthest_offset", RepeatedAfter(65537 - 4000, 4000),
                                  (65537 + 4000) * 9 / 8 + 1},
                    RoundTripCase{"copy_at_nearest_offsets", {1, 2, 1, 2, 1, 2, 1, 2, 3, 3, 3, 3, 3}, 8}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

// The bit order, the place of each flag byte and the codes the real-mode unpacker reads.
TEST(PackFormat, WritesTheDocumentedBits) {
  // 'a', then a copy of 3 from 1 back: 0, 1 gamma(1)="0" byte 00 gamma(2)="100".
  EXPECT_EQ(dospack::Pack(Bytes{'a', 'a', 'a', 'a'}), (Bytes{0x50, 'a', 0x00}));
  // Nine literals: the second flag byte comes in front of the ninth literal.
  const Bytes nine{1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(dospack::Pack(nine), (Bytes{0x00, 1, 2, 3, 4, 5, 6, 7, 8, 0x00, 9}));
  // 0..255, 7, then a copy of 0, 1 from 257 back (h = 1, l = 0): 257 literal flags, then
  // 1 gamma(2)="100" gamma(1)="0"; flag byte 32 stands in front of the 257th literal.
  Bytes far(256);
  for (int i = 0; i < 256; ++i) far[i] = static_cast<std::uint8_t>(i);
  far.insert(far.end(), {7, 0, 1});
  const Bytes packed = dospack::Pack(far);
  ASSERT_EQ(packed.size(), 291u);
  EXPECT_EQ(packed[288], 0x60);
  EXPECT_EQ(packed[289], 7);
  EXPECT_EQ(packed[290], 0x00);
}

TEST(PackUnpack, RejectsEveryTruncatedStream) {
  const Bytes data = Text();
  const Bytes packed = dospack::Pack(data);
  for (std::size_t length = 0; length < packed.size(); length += 37) {
    EXPECT_FALSE(dospack::Unpack(std::span(packed).first(length), data.size()).has_value()) << length;
  }
  EXPECT_FALSE(dospack::Unpack(std::span(packed).first(packed.size() - 1), data.size()).has_value());
}

TEST(PackUnpack, RejectsMalformedCopies) {
  const struct {
    const char* name;
    Bytes stream;
    std::size_t size;
  } cases[] = {
      {"copy_before_the_start", {0x80, 0x00}, 4},       // 1 0 byte 00 0: 2 from 1 back, nothing yet
      {"copy_past_the_end", {0x50, 'x', 0x00}, 3},      // 'x', then 3 from 1 back: 4 bytes
      {"offset_code_too_long", {0xFF, 0xFF, 0xFF}, 2},  // h + 1 beyond 256
      {"length_code_too_long", {0x5F, 'x', 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, 100000},  // beyond 65,535
  };
  for (const auto& c : cases) EXPECT_FALSE(dospack::Unpack(c.stream, c.size).has_value()) << c.name;
}

// The assembled unpacker's stand-in: code bytes, then its 8-byte parameter block.
const Bytes kUnpacker{0x90, 0x90, 0x90, 0, 0, 0, 0, 0, 0, 0, 0};

std::uint32_t Word(const Bytes& bytes, std::size_t at) { return bytes[at] | bytes[at + 1] << 8; }

TEST(PackModule, PatchesTheParametersAndReservesTheCopy) {
  const Bytes image = Text();
  const dospack::ImageLayout layout{static_cast<std::uint32_t>(image.size()), 0x9000, 0x8000, 0x9000, 0x1234};
  const auto packed = dospack::PackModule(image, layout, kUnpacker);
  ASSERT_TRUE(std::holds_alternative<dospack::PackedModule>(packed)) << std::get<std::string>(packed);
  const dospack::PackedModule& module = std::get<dospack::PackedModule>(packed);
  EXPECT_EQ(module.bytes.size() % 16, 0u);
  EXPECT_TRUE(std::equal(kUnpacker.begin(), kUnpacker.begin() + 3, module.bytes.begin()));
  EXPECT_EQ(module.extraParagraphs, 0x900u);
  EXPECT_EQ(Word(module.bytes, 3), 0x900u);
  EXPECT_EQ(Word(module.bytes, 5), module.bytes.size());
  EXPECT_EQ(Word(module.bytes, 7), image.size());
  EXPECT_EQ(Word(module.bytes, 9), 0x1234u);
  const auto unpacked = dospack::Unpack(std::span(module.bytes).subspan(kUnpacker.size()), image.size());
  ASSERT_TRUE(unpacked.has_value());
  EXPECT_TRUE(*unpacked == image);
}

// The bare viewer's last four bytes are read as a trailer: whatever length the packed stream has,
// they are 0, which places no animation.
TEST(PackModule, EndsInFourZeroBytesAtEveryLength) {
  for (std::size_t length = 1; length <= 48; ++length) {
    Bytes image(length);
    for (std::size_t i = 0; i < length; ++i) image[i] = static_cast<std::uint8_t>(0x80 + i * 7);
    const dospack::ImageLayout layout{static_cast<std::uint32_t>(length), 0x9000, 0x8000, 0x9000, 0};
    const auto packed = dospack::PackModule(image, layout, kUnpacker);
    ASSERT_TRUE(std::holds_alternative<dospack::PackedModule>(packed)) << length;
    const Bytes& bytes = std::get<dospack::PackedModule>(packed).bytes;
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.size() % 16, 0u) << length;
    EXPECT_TRUE(std::all_of(bytes.end() - 4, bytes.end(), [](std::uint8_t b) { return b == 0; })) << length;
  }
}

TEST(PackModule, NamesWhatTheSchemeCannotHold) {
  const Bytes small = Text();
  const auto size = static_cast<std::uint32_t>(small.size());
  const Bytes large(0xFFF1, 0);
  const Bytes noise = Random(0xFF00, 4);
  const struct {
    const char* name;
    const Bytes& image;
    dospack::ImageLayout layout;
    std::string error;
  } cases[] = {
      {"image_beyond_a_segment", large, {0xFFF1, 0x20000, 0x10000, 0x11000, 0}, "the image has 65521 bytes"},
      {"module_beyond_a_segment",
       noise,
       {0xFF00, 0x20000, 0x10000, 0x11000, 0},
       "the packed load module has"},
      {"stack_in_the_image", small, {size, 0x9000, 0x100, 0x1000, 0}, "the real-mode stack lies inside"},
  };
  for (const auto& c : cases) {
    const auto packed = dospack::PackModule(c.image, c.layout, kUnpacker);
    ASSERT_TRUE(std::holds_alternative<std::string>(packed)) << c.name;
    EXPECT_EQ(std::get<std::string>(packed).rfind(c.error, 0), 0u)
        << c.name << ": " << std::get<std::string>(packed);
  }
}

}  // namespace
