// Malformed bodies of the chunks this path decodes itself, after well-formed ones, on every pixel
// size: each frame ends cleanly and nothing outside the animation's frame changes (the sanitizers judge the
// rest).
#include <gtest/gtest.h>

#include <random>

#include "tests/decode_svga/svga_support.h"

namespace svga_test {
namespace {

constexpr std::uint16_t kTypes[] = {4, 11, 13, 15, 16, 18, 25};

// A valid body of the type, or nothing for types whose bodies are not pictures.
Bytes ValidBody(std::uint16_t type, std::uint16_t pixel, std::mt19937& random) {
  const Picture picture = Pattern(100, 120, pixel == 4 ? 3 : pixel, static_cast<std::uint8_t>(random()));
  switch (type) {
    case 15:
      return flicwriter::ByteRun(Pattern(100, 120, pixel)).body;
    case 16:
      return flicwriter::FliCopy(picture).body;
    case 25:
      return pixel == 1 ? flicwriter::ByteRun(picture).body : flicwriter::DeepBrun(picture).body;
    default:
      return {};
  }
}

// Random bytes, or a valid body with some bytes changed and its end cut or extended.
Chunk MalformedChunk(std::uint16_t pixel, std::mt19937& random) {
  Chunk chunk;
  chunk.type = kTypes[random() % std::size(kTypes)];
  Bytes body = ValidBody(chunk.type, pixel, random);
  if (body.empty() || random() % 3 == 0) body.resize(random() % 3000);
  for (std::uint8_t& b : body) {
    if (random() % 4 == 0) b = static_cast<std::uint8_t>(random());
  }
  body.resize(random() % 2 == 0 ? body.size() : random() % (body.size() + 500));
  chunk.body = body;
  if (random() % 2 == 0) chunk.sizeOverride = static_cast<std::int32_t>(random() % 70000) - 100;
  return chunk;
}

class MalformedBodies : public testing::TestWithParam<std::uint16_t> {};

TEST_P(MalformedBodies, StayInsideTheFrame) {
  const std::uint16_t bits = GetParam();
  const std::uint16_t pixel = static_cast<std::uint16_t>((bits + 7) / 8);
  std::mt19937 random(bits);
  for (int round = 0; round < 40; ++round) {
    // Well-formed chunks, then the malformed one: its end is where the frame ends, so no chunk
    // header is read out of its bytes.
    std::vector<Chunk> chunks;
    for (std::uint32_t i = random() % 3; i > 0; --i) {
      const std::uint16_t type = kTypes[random() % std::size(kTypes)];
      chunks.push_back(type == 4 || type == 11 ? Marker(1, 2, 3)
                                               : flicwriter::Raw(type, ValidBody(type, pixel, random)));
    }
    chunks.push_back(MalformedChunk(pixel, random));
    DecoderRig player;
    // Rows of the frame near byte 540 of every 640-pixel line; row 101 crosses a bank boundary.
    player.SetUp({bits, 640, 480, static_cast<std::uint16_t>(540 * pixel), 0},
                 OneFrame(100, 120, bits == 32 ? 24 : bits, chunks), 0xEE);
    ASSERT_EQ(player.Play(), 0) << "round " << round;
    ASSERT_EQ(player.ChangedOutsideFrame(), 0u) << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(SvgaFrame, MalformedBodies, testing::Values(8, 16, 24, 32));

}  // namespace
}  // namespace svga_test
