// Small DELTA_FLC bodies whose details other readers agree on, against ffmpeg: the odd-width byte
// word is drawn on the row current when it is read. At a width of 64 ffmpeg's rows are exactly as
// wide as the picture, so the last column, where that byte lands, is part of what it outputs.
#include <gtest/gtest.h>

#include "tests/oracle/oracle_case.h"

namespace oracle {
namespace {

constexpr std::uint16_t kWidth = 64;
constexpr std::uint16_t kHeight = 8;

Bytes DeltaBody(const std::vector<std::uint16_t>& words) {
  flicwriter::ByteSink body;
  for (std::uint16_t word : words) body.U16(word);
  return body.bytes;
}

// Frame 0: a palette and a picture of one colour; frame 1: the delta body; then a ring frame that
// changes nothing.
OracleRun DeltaRun(const Bytes& body) {
  std::vector<std::uint8_t> rgb(768);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 5);
  flicwriter::Flic flic;
  flic.width = kWidth;
  flic.height = kHeight;
  flic.speed = 10;
  flic.records.resize(3);
  flic.records[0].chunks = {flicwriter::FullPalette256(rgb),
                            flicwriter::ByteRun(flicwriter::Picture::Filled(kWidth, kHeight, 1, 1))};
  flic.records[1].chunks = {flicwriter::Raw(7, body)};
  OracleRun run;
  run.viewerFlic = flicwriter::Serialize(flic);
  run.ffmpegFlic = run.viewerFlic;
  run.screen = Screen{640, 480, 8};
  return run;
}

struct DetailCase {
  const char* name;
  std::vector<std::uint16_t> words;
};

void PrintTo(const DetailCase& c, std::ostream* out) { *out << c.name; }

class DeltaFlcDetails : public testing::TestWithParam<DetailCase> {};

TEST_P(DeltaFlcDetails, EqualFfmpeg) {
  ORACLE_REQUIRE_FFMPEG();
  ExpectFirstPassMatchesFfmpeg(DeltaRun(DeltaBody(GetParam().words)));
}

// Words: the line count, then the row records. 0x80nn carries byte nn; 0xFFFE skips two rows; a
// packet count of 1 with packet (column skip 4, one word 0x2211) is written as 0x0001, 0x0104,
// 0x2211.
INSTANTIATE_TEST_SUITE_P(
    Bodies, DeltaFlcDetails,
    testing::Values(DetailCase{"LastByteBeforeASkip", {1, 0x8007, 0xFFFE, 0x0001, 0x0104, 0x2211}},
                    DetailCase{"LastByteAfterASkip", {1, 0xFFFE, 0x8007, 0x0001, 0x0104, 0x2211}},
                    DetailCase{"LastByteOnEachOfTwoRows",
                               {2, 0x8009, 0xFFFF, 0x0000, 0x8003, 0xFFFE, 0x0000}}),
    [](const testing::TestParamInfo<DetailCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace oracle
