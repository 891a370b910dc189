// The frame data reader at its load boundaries, and at the end of a frame's data or of the
// FLIC, where a fetch ends the frame instead of handing out bytes that are not in the file.
#include "viewer/decode/frame_data.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "loop_support.h"

namespace {

using loop_test::ScratchFile;

std::uint8_t Pattern(std::int32_t i) { return static_cast<std::uint8_t>(i ^ (i >> 8) ^ (i >> 16) ^ 0x5A); }

constexpr std::int32_t kFull = 65535;

// A file holding one frame record: its 16-byte header (size `frameSize`), then `bodyBytes`
// bytes of pattern, then `afterBytes` bytes of 0xEE that are not part of the FLIC's data.
class FrameData : public testing::Test {
 protected:
  void Open(std::int32_t frameSize, std::int32_t bodyBytes, std::int32_t afterBytes = 4) {
    flicwriter::ByteSink sink;
    sink.U32(static_cast<std::uint32_t>(frameSize)).U16(0xF1FA).U16(1).U32(0).U32(0);
    for (std::int32_t i = 0; i < bodyBytes; ++i) sink.U8(Pattern(i));
    for (std::int32_t i = 0; i < afterBytes; ++i) sink.U8(0xEE);
    machine.Close(ctx.file.FlicFile);
    file_.reset();
    file_ = std::make_unique<ScratchFile>(sink.bytes);
    if (ctx.FrameDataBuffer == nullptr) {
      ctx.FrameDataBuffer = static_cast<std::uint8_t*>(machine.Allocate(kFrameDataBufferSize));
    }
    std::fill(ctx.FrameDataBuffer, ctx.FrameDataBuffer + kFrameDataBufferSize, 0xCC);
    ctx.file.FlicFile = machine.OpenRead(file_->Path());
    ctx.file.FlicStart = 0;
    ctx.file.FlicEnd = 16 + bodyBytes;
    machine.Read(ctx.file.FlicFile, ctx.frameHeader.bytes, 16, nullptr);
  }

  // Runs `steps` as a frame path after BeginFrameData; false when the frame's data ran out.
  bool Frame(const std::function<void()>& steps) {
    BeginFrameData(ctx);
    current_ = &steps;
    return DecodeFrameGuarded(ctx, [](ViewerContext&) { (*current_)(); });
  }

  std::int32_t FilePos() { return machine.FilePos(ctx.file.FlicFile); }

  machine::HeadlessMachine machine;
  ViewerContext ctx{machine};

 private:
  std::unique_ptr<ScratchFile> file_;
  static inline const std::function<void()>* current_ = nullptr;
};

TEST_F(FrameData, BodyOf65535BytesIsOneLoad) {
  Open(16 + kFull, kFull);
  const bool whole = Frame([&] {
    EXPECT_EQ(ctx.reader.fill, kFull);
    EXPECT_EQ(ctx.reader.frameBytesRead, 16 + kFull);
    EXPECT_EQ(FilePos(), 16 + kFull);
    SkipBytes(ctx, kFull);
    EXPECT_EQ(ctx.reader.position, kFull);
    FetchByte(ctx);
  });
  EXPECT_FALSE(whole);
  EXPECT_EQ(FilePos(), 16 + kFull);
}

TEST_F(FrameData, BodyOf65536BytesLoadsOneByteMoreWhenReached) {
  Open(16 + kFull + 1, kFull + 1);
  EXPECT_TRUE(Frame([&] {
    EXPECT_EQ(ctx.reader.fill, kFull);
    SkipBytes(ctx, kFull);
    EXPECT_EQ(ctx.reader.fill, kFull);  // the skip ended at the fill: no refill yet
    EXPECT_EQ(FetchByte(ctx), Pattern(kFull));
    EXPECT_EQ(ctx.reader.fill, 1);
    EXPECT_EQ(ctx.reader.frameBytesRead, 16 + kFull + 1);
  }));
}

TEST_F(FrameData, WordSplitAcrossLoadsIsJoined) {
  Open(16 + kFull + 3, kFull + 3);
  EXPECT_TRUE(Frame([&] {
    SkipBytes(ctx, kFull - 1);
    EXPECT_EQ(FetchWord(ctx), Pattern(kFull - 1) | (Pattern(kFull) << 8));
    EXPECT_EQ(ctx.reader.position, 1);
    EXPECT_EQ(ctx.reader.fill, 3);
    EXPECT_EQ(FetchWord(ctx), Pattern(kFull + 1) | (Pattern(kFull + 2) << 8));
  }));
}

TEST_F(FrameData, BlockEndingAtTheFillRefillsAtOnce) {
  Open(16 + kFull + 10, kFull + 10);
  std::vector<std::uint8_t> block(1000);
  EXPECT_TRUE(Frame([&] {
    SkipBytes(ctx, kFull - 1000);
    FetchBlock(ctx, block.data(), 1000);
    EXPECT_EQ(ctx.reader.fill, 10);
    EXPECT_EQ(ctx.reader.position, 0);
    EXPECT_EQ(FetchByte(ctx), Pattern(kFull));
  }));
  EXPECT_EQ(block.back(), Pattern(kFull - 1));
}

// On the frame's last part that refill loads nothing and reads nothing beyond the frame.
TEST_F(FrameData, BlockEndingTheFrameLeavesAnEmptyLoad) {
  Open(16 + 100, 100);
  std::vector<std::uint8_t> block(100);
  EXPECT_TRUE(Frame([&] {
    FetchBlock(ctx, block.data(), 100);
    EXPECT_EQ(ctx.reader.fill, 0);
    EXPECT_EQ(ctx.reader.position, 0);
  }));
  EXPECT_EQ(FilePos(), 116);
  for (std::int32_t i = 0; i < 100; ++i) EXPECT_EQ(block[static_cast<std::size_t>(i)], Pattern(i));
}

TEST_F(FrameData, SkipEndingAtTheFillLeavesTheRefillToTheNextFetch) {
  Open(16 + kFull + 10, kFull + 10);
  EXPECT_TRUE(Frame([&] {
    SkipBytes(ctx, 1000);
    SkipBytes(ctx, kFull - 1000);
    EXPECT_EQ(ctx.reader.position, kFull);
    EXPECT_EQ(ctx.reader.frameBytesRead, 16 + kFull);
    EXPECT_EQ(FetchWord(ctx), Pattern(kFull) | (Pattern(kFull + 1) << 8));
    EXPECT_EQ(ctx.reader.fill, 10);
  }));
}

TEST_F(FrameData, CountZeroAtTheFillTriggersTheRefill) {
  Open(16 + kFull + 10, kFull + 10);
  std::uint8_t unused = 0x77;
  EXPECT_TRUE(Frame([&] {
    SkipBytes(ctx, kFull);
    FetchBlock(ctx, &unused, 0);
    EXPECT_EQ(ctx.reader.fill, 10);
    EXPECT_EQ(ctx.reader.position, 0);
    SkipBytes(ctx, 10);
    SkipBytes(ctx, 0);
    EXPECT_EQ(ctx.reader.fill, 0);
  }));
  EXPECT_EQ(unused, 0x77);
}

// Three loads: 65,535, 65,535 and the 5 that remain, read back in pieces that straddle them.
TEST_F(FrameData, LargeBodyComesBackWholeAcrossLoads) {
  const std::int32_t body = 2 * kFull + 5;
  Open(16 + body, body);
  std::vector<std::uint8_t> all(static_cast<std::size_t>(body));
  EXPECT_TRUE(Frame([&] {
    std::int32_t at = 0;
    for (; at + 999 <= body; at += 999) FetchBlock(ctx, all.data() + at, 999);
    while (at < body) all[static_cast<std::size_t>(at++)] = FetchByte(ctx);
  }));
  for (std::int32_t i = 0; i < body; ++i) ASSERT_EQ(all[static_cast<std::size_t>(i)], Pattern(i)) << i;
}

TEST_F(FrameData, FrameOfSizeSixteenLoadsNothing) {
  Open(16, 0);
  EXPECT_FALSE(Frame([&] {
    EXPECT_EQ(ctx.reader.fill, 0);
    EXPECT_EQ(ctx.reader.position, 0);
    EXPECT_EQ(ctx.reader.frameBytesRead, 16);
    FetchByte(ctx);
    ADD_FAILURE() << "a byte beyond the frame was handed out";
  }));
  EXPECT_EQ(FilePos(), 16);
}

class SizeBelowSixteen : public FrameData, public testing::WithParamInterface<std::int32_t> {};

TEST_P(SizeBelowSixteen, HoldsNoBody) {
  Open(GetParam(), 40);
  std::uint8_t header[6] = {};
  EXPECT_FALSE(Frame([&] {
    EXPECT_EQ(ctx.reader.fill, 0);
    FetchBlock(ctx, header, 6);
  }));
  EXPECT_EQ(FilePos(), 16);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SizeBelowSixteen, testing::Values(15, 0, -1, -65536, INT_MIN, INT_MIN + 15));

// A body the FLIC holds only in part: the reader stops at the FLIC's end, before the trailer,
// and a block that runs past it keeps what the file held, then the frame ends.
TEST_F(FrameData, BodyCutByTheFlicsEndEndsTheFrameWithoutTheTrailer) {
  Open(16 + 1000, 500);
  std::vector<std::uint8_t> block(600, 0x11);
  EXPECT_FALSE(Frame([&] {
    EXPECT_EQ(ctx.reader.fill, 500);
    FetchBlock(ctx, block.data(), 600);
  }));
  EXPECT_EQ(FilePos(), 516);
  for (std::int32_t i = 0; i < 500; ++i) ASSERT_EQ(block[static_cast<std::size_t>(i)], Pattern(i)) << i;
  for (std::size_t i = 500; i < 600; ++i) ASSERT_EQ(block[i], 0x11) << i;
}

TEST_F(FrameData, BodyCutBeyondTheFirstLoadEndsAtTheFlicsEnd) {
  Open(16 + 3 * kFull, kFull + 300);
  EXPECT_FALSE(Frame([&] {
    SkipBytes(ctx, kFull);
    SkipBytes(ctx, 200);
    EXPECT_EQ(ctx.reader.fill, 300);
    EXPECT_EQ(FetchByte(ctx), Pattern(kFull + 200));
    SkipBytes(ctx, 200);
  }));
  EXPECT_EQ(FilePos(), 16 + kFull + 300);
}

// The record behind the frame is not the frame's data: a fetch that reaches it ends the frame.
TEST_F(FrameData, FetchesPastTheFramesSizeEndTheFrame) {
  for (int kind = 0; kind < 4; ++kind) {
    Open(16 + 300, 400);
    std::vector<std::uint8_t> block(400, 0x11);
    EXPECT_FALSE(Frame([&] {
      SkipBytes(ctx, 299);
      switch (kind) {
        case 0:
          FetchBlock(ctx, block.data(), 2);
          break;
        case 1:
          SkipBytes(ctx, 2);
          break;
        case 2:
          FetchWord(ctx);
          break;
        default:
          FetchByte(ctx);
          FetchByte(ctx);
          break;
      }
    })) << kind;
    EXPECT_EQ(FilePos(), 316) << kind;
    EXPECT_EQ(block[0], kind == 0 ? Pattern(299) : 0x11) << kind;
    EXPECT_EQ(block[1], 0x11) << kind;
  }
}

}  // namespace
