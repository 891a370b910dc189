// Whole animations from the FLIC writer's encoders played on the VGA path: every frame on the
// screen is the picture it was encoded from.
#include <gtest/gtest.h>

#include <random>

#include "tests/decode_vga/vga_support.h"
#include "tests/flicwriter/random_pictures.h"

namespace vgatest {
namespace {

// Plays encoded random 320x200 pictures and compares the screen left by each record with its
// picture. The first record is a full BYTE_RUN picture; after it, odd records are DELTA_FLI and
// even ones DELTA_FLC, each encoded against the picture before it, so a wrong byte can carry into
// later frames. The other test plays deltas that hold no change over a painted picture.
TEST(VgaRoundTrip, ByteRunThenDeltaFliAndDeltaFlcFramesShowTheirPictures) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    std::mt19937 rng(seed);
    std::vector<Picture> pictures = {testpictures::RandomPicture(rng, 320, 200, 1)};
    for (int i = 0; i < 6; ++i) pictures.push_back(testpictures::Changed(rng, pictures.back()));
    std::vector<flicwriter::Frame> records(pictures.size());
    records[0].chunks = {flicwriter::ByteRun(pictures[0])};
    for (std::size_t i = 1; i < pictures.size(); ++i) {
      records[i].chunks = {i % 2 == 1 ? flicwriter::DeltaFli(pictures[i - 1], pictures[i])
                                      : flicwriter::DeltaFlc(pictures[i - 1], pictures[i])};
    }
    DecoderRig rig;
    rig.SetUpVga(kSentinel);
    std::vector<Bytes> shown;
    // The screen is copied inside the callback because the next record draws over it.
    ASSERT_EQ(rig.Play(Animation(records), [&](int) { shown.push_back(rig.VisibleScreen()); }), 0);
    ASSERT_EQ(shown.size(), pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i)
      ASSERT_EQ(shown[i], pictures[i].pixels) << seed << " " << i;
  }
}

TEST(VgaRoundTrip, DeltasOfIdenticalPicturesChangeNothing) {
  std::mt19937 rng(9);
  const Picture picture = testpictures::RandomPicture(rng, 320, 200, 1);
  DecoderRig rig;
  rig.SetUpVga(kSentinel);
  // Deltas build on the old picture, so it must be on the screen before they play.
  rig.Paint(picture);
  ASSERT_EQ(
      rig.Play(OneFrame({flicwriter::DeltaFli(picture, picture), flicwriter::DeltaFlc(picture, picture)})),
      0);
  EXPECT_EQ(rig.VisibleScreen(), picture.pixels);
}

}  // namespace
}  // namespace vgatest
