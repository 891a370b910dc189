// A record without the frame magic ends playback with the five-line report in text mode.
#include <gtest/gtest.h>

#include <cstdio>

#include "loop_support.h"

namespace {

using loop_test::MarkedFlic;
using loop_test::OffsetsOf;
using loop_test::Play;
using loop_test::Playback;

// Gives two uppercase digits per byte with no separators. The index is unchecked, so `from +
// count` must stay within `bytes`.
std::string HexDigits(const flicwriter::Bytes& bytes, std::size_t from, std::size_t count) {
  std::string out;
  char two[3];
  for (std::size_t i = from; i < from + count; ++i) {
    std::snprintf(two, sizeof two, "%02X", bytes[i]);
    out += two;
  }
  return out;
}

// `record` indexes the five records built below, so it must be 0 to 4; 4 is the ring frame.
struct BadMagicCase {
  std::uint16_t flicMagic;
  std::int32_t record;
  std::uint16_t magic;
  std::string loopOption;
};

class BadFrameMagic : public testing::TestWithParam<BadMagicCase> {};

TEST_P(BadFrameMagic, ReportsTheRecordTheFramesAndTheHeaderBytes) {
  const BadMagicCase& c = GetParam();
  flicwriter::Flic flic = MarkedFlic(c.flicMagic, 5);
  flicwriter::Frame& bad = flic.records[static_cast<std::size_t>(c.record)];
  bad.magic = c.magic;
  // The top bit is set, so the report must print the count unsigned: 33059, not -32477.
  bad.chunksOverride = 0x8123;
  const flicwriter::Bytes bytes = flicwriter::Serialize(flic);
  // An offset into the serialized FLIC alone, without the viewer part that Play puts in front.
  const std::size_t at = static_cast<std::size_t>(OffsetsOf(flic, {c.record})[0]);
  // Frame header, chunk header and the marked stamp's body: record 2 gives 16 + 6 + 10 + 2 = 34.
  const std::int32_t size = 16 + 6 + 10 + c.record;

  Playback p;
  Play(p, bytes, {c.loopOption});
  EXPECT_EQ(p.exitCode, 1);
  // Four digits and the terminator; the padding turns magic 0 into "0000".
  char magicHex[5];
  std::snprintf(magicHex, sizeof magicHex, "%04X", c.magic);
  const std::vector<std::string> expected = {
      "ERROR: Magic Number for frame " + std::to_string(c.record) + " (of 4) header is not $f1fa, but $" +
          magicHex + ".",
      "header=" + HexDigits(bytes, at, 16),
      "size=" + std::to_string(size),
      std::string("magic=") + magicHex,
      "chunks=" + std::to_string(0x8123),
  };
  EXPECT_EQ(p.machine.ConsoleLines(), expected);
  // "header=" is 7 characters, then 16 bytes at two digits each.
  EXPECT_EQ(p.machine.ConsoleLines()[1].size(), 7u + 32u);
  EXPECT_EQ(p.machine.Card().Kind(), machine::ScreenKind::Text);
}

INSTANTIATE_TEST_SUITE_P(Records, BadFrameMagic,
                         testing::Values(BadMagicCase{0xAF11, 0, 0x0000, "/L1"},
                                         BadMagicCase{0xAF12, 2, 0xF1FB, "/L1"},
                                         BadMagicCase{0xAF11, 4, 0x1234, "/L1"},
                                         BadMagicCase{0xAF12, 1, 0xABCD, "/L3"}));

}  // namespace
