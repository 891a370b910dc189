// 8-bit animations on the VESA path, every frame of the first pass against ffmpeg: sizes that are
// centred, that fill 640x480, 800x600 and 1024x768, and whose rows cross bank boundaries mid-row.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/oracle/oracle_case.h"

namespace oracle {
namespace {

using C = Coding;
using P = PaletteChunk;

SceneRecipe Flc8(std::uint16_t width, std::uint16_t height, std::uint32_t seed,
                 std::vector<FrameRecipe> frames) {
  return SceneRecipe{0xAF12, width, height, 8, seed, std::move(frames)};
}

class Svga8Oracle : public testing::TestWithParam<OracleCase> {};

TEST_P(Svga8Oracle, FirstPassEqualsFfmpeg) {
  ORACLE_REQUIRE_FFMPEG();
  const SceneRecipe& recipe = GetParam().scene;
  OracleRun run = RunOfCase(GetParam());
  // A row of odd width ends in a byte that DELTA_FLC carries in a word of its own (0x8000 | byte).
  // The viewer puts it in the row's last column; ffmpeg writes it past the picture's width, where it
  // is not shown, so for that column the writer's picture is the reference.
  run.lastColumnFromWriter = recipe.width % 2 == 1 &&
                             std::any_of(recipe.frames.begin(), recipe.frames.end(),
                                         [](const FrameRecipe& f) { return f.coding == Coding::kDeltaFlc; });
  ExpectFirstPassMatchesFfmpeg(run);
}

// ffmpeg passes over an 8-bit FLI_COPY chunk unless the animation's width is a multiple of 4, so
// FLI_COPY is used here only at such widths. BLACK is decoded as clearing the animation's frame (a project
// decision; the chunk is otherwise not recognised), which is what ffmpeg does too.
INSTANTIATE_TEST_SUITE_P(
    Sizes, Svga8Oracle,
    testing::Values(
        OracleCase{"OddWidth321x200On640x480",
                   {640, 480, 8},
                   Flc8(321, 200, 11,
                        {{C::kByteRun, P::kFull256},
                         {C::kDeltaFlc, P::kPartial64},
                         {C::kDeltaFlc, P::kPartial256, false, 62000},
                         {C::kByteRun, P::kNone, true},
                         {C::kDeltaFlc}})},
        OracleCase{"Fills640x480WithBodiesOver64KiB",
                   {640, 480, 8},
                   Flc8(640, 480, 12,
                        {{C::kByteRun, P::kFull256, true},
                         {C::kDeltaFlc},
                         {C::kFliCopy, P::kFull64},
                         {C::kDeltaFlc, P::kPartial64},
                         {C::kBlack},
                         {C::kByteRun}})},
        OracleCase{"DeltasAcrossTheFirstLoad",
                   {640, 480, 8},
                   Flc8(640, 480, 18,
                        {{C::kByteRun, P::kFull256},
                         {C::kDeltaFlc, P::kNone, false, 50000},
                         {C::kDeltaFlc, P::kNone, false, 64000},
                         {C::kFliCopy, P::kNone, false, 65500},
                         {C::kDeltaFlc, P::kPartial256, false, 65535}})},
        OracleCase{"Fills800x600",
                   {800, 600, 8},
                   Flc8(800, 600, 13,
                        {{C::kFliCopy, P::kFull256},
                         {C::kDeltaFlc},
                         {C::kByteRun, P::kPartial256, true},
                         {C::kDeltaFlc}})},
        OracleCase{
            "Fills1024x768",
            {1024, 768, 8},
            Flc8(1024, 768, 14, {{C::kByteRun, P::kFull64}, {C::kDeltaFlc}, {C::kDeltaFlc, P::kPartial256}})},
        OracleCase{"Centred200x150",
                   {640, 480, 8},
                   Flc8(200, 150, 15,
                        {{C::kByteRun, P::kFull256, false, 300},
                         {C::kDeltaFlc},
                         {C::kEmpty},
                         {C::kDeltaFlc, P::kPartial64},
                         {C::kBlack},
                         {C::kFliCopy, P::kFull64}})},
        OracleCase{
            "Rows1000BytesCrossBanksMidRowOn1024x768",
            {1024, 768, 8},
            Flc8(1000, 700, 16, {{C::kFliCopy, P::kFull256}, {C::kDeltaFlc}, {C::kByteRun}, {C::kDeltaFlc}})},
        OracleCase{"OddSize1023x767On1024x768",
                   {1024, 768, 8},
                   Flc8(1023, 767, 17, {{C::kByteRun, P::kFull256}, {C::kDeltaFlc}, {C::kDeltaFlc}})}),
    CaseName);

}  // namespace
}  // namespace oracle
