// Which frames flicexport writes: one pass without the ring frame by default, --ring, --frames, --passes.
#include <gtest/gtest.h>

#include "tests/flicexport/export_animations.h"
#include "tests/flicexport/export_process.h"

namespace exporttest {
namespace {

const ExportCase kCentred{"Centred", 0xAF12, 64, 48, 8, 640, 480, 8};

class FrameSelection : public testing::Test {
 protected:
  void SetUp() override { flicwriter::WriteFile(dir_ / "anim.flc", animation_.file); }
  // The RGB frames that one run writes, in order.
  std::vector<Bytes> Frames(std::vector<std::string> options) {
    options.push_back("anim.flc");
    const ProcessResult r = RunFlicexport(options, dir_);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::size_t frameBytes = std::size_t{kCentred.width} * kCentred.height * 3;
    EXPECT_EQ(r.out.size() % frameBytes, 0u);
    std::vector<Bytes> frames;
    for (std::size_t at = 0; at + frameBytes <= r.out.size(); at += frameBytes)
      frames.emplace_back(r.out.begin() + static_cast<std::ptrdiff_t>(at),
                          r.out.begin() + static_cast<std::ptrdiff_t>(at + frameBytes));
    return frames;
  }
  Bytes Expected(std::size_t record) const {
    return ExpectedRgb(animation_.pictures[record], animation_.dacs[record], 8);
  }

  ScratchDir dir_;
  Animation animation_ = MakeAnimation(kCentred);
};

TEST_F(FrameSelection, RingOptionAddsTheRingFrame) {
  const std::vector<Bytes> frames = Frames({"--raw", "--ring"});
  ASSERT_EQ(frames.size(), 4u);
  for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], Expected(i)) << "record " << i;
}

TEST_F(FrameSelection, FramesOptionStopsAfterThatMany) {
  const std::vector<Bytes> frames = Frames({"--raw", "--frames", "2"});
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], Expected(1));
  EXPECT_TRUE(Frames({"--raw", "--frames", "0"}).empty());
}

// A later pass starts again at record 1, as the ring frame has brought back frame 0's picture.
TEST_F(FrameSelection, PassesOptionWritesEveryFrameOfEveryPass) {
  const std::vector<Bytes> frames = Frames({"--raw", "--passes", "2"});
  const std::vector<std::size_t> records = {0, 1, 2, 3, 1, 2, 3};
  ASSERT_EQ(frames.size(), records.size());
  for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], Expected(records[i])) << "frame " << i;
}

}  // namespace
}  // namespace exporttest
