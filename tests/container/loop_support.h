// Playing FLICs built by the writer on the headless machine with a context the test can watch:
// at every key test the hook notes which record was just shown, with the pacing state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/support/scratch_dir.h"
#include "tools/flicwriter/flic_writer.h"
#include "viewer/container/frame_loop.h"
#include "viewer/records/context.h"
#include "viewer/shared/playback_buffers.h"
#include "viewer/startup/options.h"

namespace loop_test {

// A scratch file named after the running test.
class ScratchFile : public testsupport::ScratchFile {
 public:
  explicit ScratchFile(const flicwriter::Bytes& bytes) : testsupport::ScratchFile(TestFileName(), bytes) {}

 private:
  static std::string TestFileName() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "_" + test->name() + ".bin";
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    return name;
  }
};

// The viewer part in front of the FLIC: the machine runs the viewer's code itself, so any bytes do.
inline constexpr std::size_t kViewerBytes = 200;

// One frame end, as the key-test hook saw it. Key tests made while the frame end reads its
// keys belong to the same entry.
struct ShownFrame {
  std::int32_t index = 0;       // FrameIndex: the record just shown
  std::int32_t pass = 0;        // PassCount
  std::int32_t offset = 0;      // FLIC offset of the record, from where its reading ended
  std::int32_t fileEnd = 0;     // file position after the frame, as a FLIC offset
  std::int16_t chunkIndex = 0;  // chunk the frame path reached
  std::int32_t clock = 0;       // virtual clock at the frame's first key test (tests keep it small)
  std::int32_t frameDelay = 0;  // FrameDelay after the keys of this frame end
  std::int32_t waitStart = 0;   // WaitStart at the frame's first key test
};

struct Playback {
  machine::HeadlessMachine machine;
  ViewerContext ctx{machine};
  std::vector<ShownFrame> shown;
  int exitCode = -1;
  // Clock time each frame takes to draw: the hook moves the clock on before noting the frame.
  std::int32_t drawMs = 0;
  // Called at each frame's first key test, after the frame is noted.
  std::function<void(machine::HeadlessMachine&, const ShownFrame&)> afterFrame;

  std::vector<std::int32_t> Indices() const {
    std::vector<std::int32_t> out;
    for (const ShownFrame& f : shown) out.push_back(f.index);
    return out;
  }
  std::vector<std::int32_t> Offsets() const {
    std::vector<std::int32_t> out;
    for (const ShownFrame& f : shown) out.push_back(f.offset);
    return out;
  }
};

// Runs the viewer's start-up around PlayFlic on `flic` placed behind a viewer part, with the
// options `params`. `prepare` may queue keys and set the clock before the run.
inline void Play(Playback& p, const flicwriter::Bytes& flic, std::vector<std::string> params,
                 const std::function<void(machine::HeadlessMachine&)>& prepare = {}) {
  const ScratchFile own(flicwriter::SelfViewing(flicwriter::Bytes(kViewerBytes, 0x90), flic));
  p.machine.SetOwnFile(own.Path());
  p.machine.SetParams(std::move(params));
  if (prepare) prepare(p.machine);
  p.machine.onKeyTest = [&p](machine::HeadlessMachine& m) {
    const ViewerContext& ctx = p.ctx;
    const std::int32_t end = m.FilePos(ctx.file.FlicFile) - ctx.file.FlicStart;
    if (!p.shown.empty() && p.shown.back().index == ctx.loop.FrameIndex &&
        p.shown.back().pass == ctx.loop.PassCount &&
        p.shown.back().clock == static_cast<std::int32_t>(m.Clock()) && p.shown.back().fileEnd == end) {
      p.shown.back().frameDelay = ctx.pacing.FrameDelay;
      return;
    }
    if (p.drawMs != 0) m.SetClock(m.Clock() + p.drawMs);
    ShownFrame f;
    f.index = ctx.loop.FrameIndex;
    f.pass = ctx.loop.PassCount;
    f.offset = end - ctx.frameHeader.size();
    f.fileEnd = end;
    f.chunkIndex = ctx.chunkIndex;
    f.clock = static_cast<std::int32_t>(m.Clock());
    f.frameDelay = ctx.pacing.FrameDelay;
    f.waitStart = ctx.pacing.WaitStart;
    p.shown.push_back(f);
    if (p.afterFrame) p.afterFrame(m, f);
  };
  p.exitCode = p.machine.Run([&p](machine::Machine& m) {
    ViewerContext& ctx = p.ctx;
    ctx.caseMap = SetUpCaseMap(m);
    ApplyOptions(ctx);
    AllocatePlaybackBuffers(ctx);
    PlayFlic(ctx);
    m.Halt(0);
  });
  p.machine.onKeyTest = nullptr;
}

// A record that the hook can tell from every other: a postage stamp of 10 + `n` bytes.
inline flicwriter::Frame MarkedRecord(std::uint16_t n) {
  flicwriter::Frame frame;
  frame.chunks.push_back(flicwriter::Pstamp(static_cast<std::uint16_t>(10 + n)));
  return frame;
}

// A 320x200 animation of `records` marked records (the last is the ring frame).
inline flicwriter::Flic MarkedFlic(std::uint16_t magic, std::uint16_t records, std::uint32_t speed = 0) {
  flicwriter::Flic flic;
  flic.magic = magic;
  flic.width = 320;
  flic.height = 200;
  flic.speed = speed;
  for (std::uint16_t n = 0; n < records; ++n) flic.records.push_back(MarkedRecord(n));
  return flic;
}

// FLIC offsets of the records as Serialize lays them out.
inline std::vector<std::int32_t> RecordOffsets(const flicwriter::Flic& flic) {
  std::vector<std::int32_t> offsets;
  std::int32_t at = static_cast<std::int32_t>(128 + flic.prefix.size());
  for (const flicwriter::Frame& frame : flic.records) {
    offsets.push_back(at);
    std::int32_t size = 16 + static_cast<std::int32_t>(frame.trailing.size());
    for (const flicwriter::Chunk& chunk : frame.chunks)
      size += 6 + static_cast<std::int32_t>(chunk.body.size());
    at += size;
  }
  return offsets;
}

// Offsets of the records numbered in `order`.
inline std::vector<std::int32_t> OffsetsOf(const flicwriter::Flic& flic,
                                           const std::vector<std::int32_t>& order) {
  const std::vector<std::int32_t> all = RecordOffsets(flic);
  std::vector<std::int32_t> out;
  for (std::int32_t n : order) out.push_back(all.at(static_cast<std::size_t>(n)));
  return out;
}

}  // namespace loop_test
