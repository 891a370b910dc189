// 15-, 16- and 24-bit animations on the VESA path, every frame of the first pass against ffmpeg.
#include <gtest/gtest.h>

#include "tests/oracle/oracle_case.h"

namespace oracle {
namespace {

using C = Coding;
using P = PaletteChunk;

class DeepOracle : public testing::TestWithParam<OracleCase> {};

TEST_P(DeepOracle, FirstPassEqualsFfmpeg) {
  ORACLE_REQUIRE_FFMPEG();
  ExpectFirstPassMatchesFfmpeg(RunOfCase(GetParam()));
}

// The deltas are DEEP_LC only: ffmpeg reads DELTA_FLC at 2 or 3 bytes per pixel as it reads DEEP_LC
// (skips in pixels, whole pixel values), while the viewer reads it in bytes and 16-bit words at every
// depth, so the two cannot be compared on DELTA_FLC there. A palette chunk loads the DAC and leaves the
// pixels alone. On the host's card a 16-bit animation gets a 15-bit screen (15 bits are tried first)
// and a 24-bit one a 24-bit screen; the pixel bytes are copied as they are either way. ffmpeg reads
// 24-bit FLI_COPY rows of an odd number of bytes at another length, so FLI_COPY is used here only
// where a row has an even number of bytes. A 24-bit animation on a 32-bit screen (FLI_COPY and the deep
// chunks then add a byte 0 to every pixel, a project decision for FLI_COPY) is not compared: the host's
// card offers 24-bit modes, which are tried first.
INSTANTIATE_TEST_SUITE_P(
    Depths, DeepOracle,
    testing::Values(
        // Header magic 0: the viewer plays 15 bits only so (RunOf gives ffmpeg magic AF12h).
        OracleCase{"Rgb555At640x480",
                   {640, 480, 15},
                   SceneRecipe{0,
                               640,
                               480,
                               15,
                               21,
                               {{C::kFliCopy, P::kFull256},
                                {C::kDeepLc},
                                {C::kDeepBrun, P::kNone, true},
                                {C::kDeepLc},
                                {C::kBlack},
                                {C::kDeepBrun}}}},
        OracleCase{
            "Rgb555Centred301x199",
            {640, 480, 15},
            SceneRecipe{0, 301, 199, 15, 22, {{C::kDeepBrun}, {C::kDeepLc}, {C::kEmpty}, {C::kDeepLc}}}},
        OracleCase{"Rgb565At640x480",
                   {640, 480, 15},
                   SceneRecipe{0xAF12,
                               640,
                               480,
                               16,
                               23,
                               {{C::kDeepBrun}, {C::kDeepLc}, {C::kFliCopy, P::kPartial64}, {C::kDeepLc}}}},
        OracleCase{"DeepChunksAcrossTheFirstLoad",
                   {640, 480, 15},
                   SceneRecipe{0xAF12,
                               640,
                               480,
                               16,
                               29,
                               {{C::kDeepBrun},
                                {C::kDeepLc, P::kNone, false, 60000},
                                {C::kDeepBrun, P::kNone, false, 65000},
                                {C::kDeepLc, P::kNone, false, 64500},
                                {C::kFliCopy, P::kNone, false, 65535}}}},
        OracleCase{"Rgb565At800x600",
                   {800, 600, 15},
                   SceneRecipe{0xAF12,
                               800,
                               600,
                               16,
                               24,
                               {{C::kFliCopy, P::kNone, true}, {C::kDeepLc}, {C::kDeepBrun}, {C::kDeepLc}}}},
        OracleCase{"Rgb565Centred641x481On800x600",
                   {800, 600, 15},
                   SceneRecipe{0xAF12, 641, 481, 16, 25, {{C::kDeepBrun}, {C::kDeepLc}, {C::kDeepLc}}}},
        OracleCase{"Bgr24At320x200",
                   {320, 200, 24},
                   SceneRecipe{0xAF12,
                               320,
                               200,
                               24,
                               26,
                               {{C::kDeepBrun}, {C::kDeepLc}, {C::kFliCopy}, {C::kDeepLc}, {C::kBlack}}}},
        OracleCase{"Bgr24Centred255x133On320x200",
                   {320, 200, 24},
                   SceneRecipe{0xAF12, 255, 133, 24, 27, {{C::kDeepBrun}, {C::kDeepLc}, {C::kDeepBrun}}}},
        OracleCase{"Bgr24At640x480",
                   {640, 480, 24},
                   SceneRecipe{0xAF12,
                               640,
                               480,
                               24,
                               28,
                               {{C::kFliCopy, P::kNone, true},
                                {C::kDeepLc, P::kNone, false, 61000},
                                {C::kDeepBrun, P::kNone, true, 64999},
                                {C::kDeepLc}}}}),
    CaseName);

}  // namespace
}  // namespace oracle
