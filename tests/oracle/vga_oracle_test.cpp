// 320x200 animations on VGA mode 13h, FLI and FLC, against ffmpeg; and the real samples.
#include <gtest/gtest.h>

#include "tests/oracle/oracle_case.h"

namespace oracle {
namespace {

using C = Coding;
using P = PaletteChunk;

class VgaOracle : public testing::TestWithParam<OracleCase> {};

TEST_P(VgaOracle, FirstPassEqualsFfmpeg) {
  ORACLE_REQUIRE_FFMPEG();
  ExpectFirstPassMatchesFfmpeg(RunOfCase(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Files, VgaOracle,
                         testing::Values(OracleCase{"FliWithColor64ByteRunAndDeltaFli",
                                                    {320, 200, 8},
                                                    SceneSpec{0xAF11,
                                                              320,
                                                              200,
                                                              8,
                                                              31,
                                                              {{C::kByteRun, P::kFull64, false, true},
                                                               {C::kDeltaFli, P::kPartial64},
                                                               {C::kDeltaFli},
                                                               {C::kEmpty},
                                                               {C::kDeltaFli, P::kPartial64},
                                                               {C::kFliCopy}}}},
                                         OracleCase{"FliDeltasOfNoise",
                                                    {320, 200, 8},
                                                    SceneSpec{0xAF11,
                                                              320,
                                                              200,
                                                              8,
                                                              32,
                                                              {{C::kFliCopy, P::kFull64},
                                                               {C::kDeltaFli},
                                                               {C::kByteRun, P::kNone, true},
                                                               {C::kDeltaFli},
                                                               {C::kBlack}}}},
                                         OracleCase{"FlcWithColor256ByteRunAndDeltaFlc",
                                                    {320, 200, 8},
                                                    SceneSpec{0xAF12,
                                                              320,
                                                              200,
                                                              8,
                                                              33,
                                                              {{C::kByteRun, P::kFull256},
                                                               {C::kDeltaFlc, P::kPartial256},
                                                               {C::kDeltaFlc},
                                                               {C::kFliCopy, P::kPartial64},
                                                               {C::kDeltaFlc},
                                                               {C::kBlack}}}}),
                         CaseName);

// Animations made by real tools. Their ring frames are left out, as ffmpeg's last frame is the ring.
class RealSampleOracle : public testing::TestWithParam<const char*> {};

TEST_P(RealSampleOracle, FirstPassEqualsFfmpeg) {
  ORACLE_REQUIRE_FFMPEG();
  OracleRun run;
  run.viewerFlic = flicwriter::ReadFile(std::string(ANIPAK_SAMPLES_DIR "/real/") + GetParam());
  run.ffmpegFlic = run.viewerFlic;
  run.screen = Screen{320, 200, 8};
  ExpectFirstPassMatchesFfmpeg(run);
}

INSTANTIATE_TEST_SUITE_P(Samples, RealSampleOracle, testing::Values("a.fli", "2422.flc"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

}  // namespace
}  // namespace oracle
