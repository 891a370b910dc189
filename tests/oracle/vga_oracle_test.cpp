// 320x200 animations on VGA mode 13h, FLI and FLC, against ffmpeg; and the real samples.
#include <gtest/gtest.h>

#include "tests/oracle/oracle_case.h"

namespace oracle {
namespace {

using C = Coding;
using P = PaletteChunk;

// The size is fixed at 320x200 with 8 bits, so a case varies only by its magic, its seed and its
// frames. The braces fill SceneRecipe by position: a field added to it or moved there must be
// followed here, or a number lands in the wrong member.
SceneRecipe Vga(std::uint16_t magic, std::uint32_t seed, std::vector<FrameRecipe> frames) {
  return SceneRecipe{magic, 320, 200, 8, seed, std::move(frames)};
}

// The fixture holds no state; it ties the OracleCase parameter to the test, so that each case in
// the table below runs and is reported separately.
class VgaOracle : public testing::TestWithParam<OracleCase> {};

// Unlike the SVGA test, this one does not ask for the writer's last column: rows of 320 bytes are
// even, so DELTA_FLC needs no word for a single last byte, and ffmpeg's picture is the reference
// for the whole row.
TEST_P(VgaOracle, FirstPassEqualsFfmpeg) {
  ORACLE_REQUIRE_FFMPEG();
  ExpectFirstPassMatchesFfmpeg(RunOfCase(GetParam()));
}

// Large postage stamps put the picture chunk's rows across the end of the frame's first load. BLACK
// clears the frame on this path too (a project decision), as ffmpeg does.
INSTANTIATE_TEST_SUITE_P(Files, VgaOracle,
                         testing::Values(OracleCase{"FliWithColor64ByteRunAndDeltaFli",
                                                    {320, 200, 8},
                                                    Vga(0xAF11, 31,
                                                        {{C::kByteRun, P::kFull64, false, 300},
                                                         {C::kDeltaFli, P::kPartial64},
                                                         {C::kDeltaFli},
                                                         {C::kEmpty},
                                                         {C::kDeltaFli, P::kPartial64},
                                                         {C::kFliCopy}})},
                                         OracleCase{"FliFramesOver64KiB",
                                                    {320, 200, 8},
                                                    Vga(0xAF11, 32,
                                                        {{C::kFliCopy, P::kFull64, false, 1000},
                                                         {C::kDeltaFli, P::kNone, false, 60000},
                                                         {C::kByteRun, P::kFull256, true, 1000},
                                                         {C::kDeltaFli, P::kNone, false, 64000},
                                                         {C::kBlack}})},
                                         OracleCase{"FlcWithColor256ByteRunAndDeltaFlc",
                                                    {320, 200, 8},
                                                    Vga(0xAF12, 33,
                                                        {{C::kByteRun, P::kFull256},
                                                         {C::kDeltaFlc, P::kPartial256},
                                                         {C::kDeltaFlc},
                                                         {C::kFliCopy, P::kPartial64},
                                                         {C::kDeltaFlc},
                                                         {C::kBlack}})},
                                         OracleCase{"FlcDeltasAcrossTheFirstLoad",
                                                    {320, 200, 8},
                                                    Vga(0xAF12, 34,
                                                        {{C::kByteRun, P::kFull256},
                                                         {C::kDeltaFlc, P::kNone, false, 60000},
                                                         {C::kDeltaFlc, P::kNone, false, 63000},
                                                         {C::kDeltaFlc, P::kPartial64, false, 65000}})}),
                         CaseName);

// Animations made by real tools. Their ring frames are left out, as ffmpeg's last frame is the ring.
class RealSampleOracle : public testing::TestWithParam<const char*> {};

// Both decoders are given the same bytes of the file. No recipe stands behind a sample, so there
// are no writer's pictures, and lastColumnFromWriter has to keep its default of false.
TEST_P(RealSampleOracle, FirstPassEqualsFfmpeg) {
  ORACLE_REQUIRE_FFMPEG();
  OracleRun run;
  // The macro must be a string literal, as it is joined to "/real/" while compiling. The
  // std::string around the two is needed because the parameter is a plain char pointer, and two
  // pointers cannot be added.
  run.viewerFlic = flicwriter::ReadFile(std::string(ANIPAK_SAMPLES_DIR "/real/") + GetParam());
  run.ffmpegFlic = run.viewerFlic;
  // The expected screen is the same for the whole list, so a sample of another size or depth would
  // need a screen of its own.
  run.screen = Screen{320, 200, 8};
  ExpectFirstPassMatchesFfmpeg(run);
}

// A sample's test is named after its file up to the first dot, because GoogleTest does not accept
// a dot in a name: "2422.flc" becomes "2422". Two samples that differ only in their extension,
// such as a.fli and a.flc, would get the same name, which GoogleTest refuses as well.
INSTANTIATE_TEST_SUITE_P(Samples, RealSampleOracle, testing::Values("a.fli", "2422.flc"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

}  // namespace
}  // namespace oracle
