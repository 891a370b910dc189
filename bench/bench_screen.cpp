// The micro benchmarks' screen: mode selection and centring as the viewer does them, the reader
// set on a body that lies in FrameDataBuffer or, when it is larger than one load, in a file.
#include "bench/bench_screen.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "common/little_endian.h"
#include "viewer/decode/frame_data.h"
#include "viewer/display/mode_selection.h"
#include "viewer/shared/playback_buffers.h"

namespace bench {

namespace {

constexpr std::int32_t kFrameHeaderBytes = 16;

}  // namespace

BenchScreen::BenchScreen(std::uint16_t width, std::uint16_t height, std::uint16_t depth,
                         const machine::CardConfig& card)
    : machine(card) {
  StoreU16(ctx.flicHeader.bytes + 4, kMagicFlc);
  StoreU16(ctx.flicHeader.bytes + 8, width);
  StoreU16(ctx.flicHeader.bytes + 10, height);
  StoreU16(ctx.flicHeader.bytes + 12, depth);
  AllocatePlaybackBuffers(ctx);
  SelectVideoMode(ctx);
  ComputeCentring(ctx);
}

BenchScreen::~BenchScreen() {
  if (ctx.file.FlicFile != machine::kNoFile) machine.Close(ctx.file.FlicFile);
  if (!path_.empty()) unlink(path_.c_str());
  FreePlaybackBuffers(ctx);
}

void BenchScreen::SetBodies(const std::vector<flicwriter::Bytes>& bodies) {
  flicwriter::Bytes file;
  for (const flicwriter::Bytes& bytes : bodies) {
    Body body;
    body.size = static_cast<std::int32_t>(bytes.size());
    if (bytes.size() <= static_cast<std::size_t>(kFrameDataBufferSize)) {
      body.bytes = bytes;
    } else {
      body.filePosition = static_cast<std::int32_t>(file.size());
      file.insert(file.end(), bytes.begin(), bytes.end());
    }
    bodies_.push_back(std::move(body));
  }
  if (file.empty()) return;
  char name[] = "/tmp/decoder_bench-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) std::abort();
  path_ = name;
  close(fd);
  flicwriter::WriteFile(path_, file);
  ctx.file.FlicFile = machine.OpenRead(path_);
  ctx.file.FlicStart = 0;
  ctx.file.FlicEnd = static_cast<std::int32_t>(file.size());
  if (ctx.file.FlicFile == machine::kNoFile) std::abort();
}

void BenchScreen::Load(std::size_t index) {
  const Body& body = bodies_.at(index);
  loaded_ = index;
  StoreU32(ctx.frameHeader.bytes, static_cast<std::uint32_t>(kFrameHeaderBytes + body.size));
  if (body.bytes.empty() && body.size > 0) {
    machine.Seek(ctx.file.FlicFile, body.filePosition);
    BeginFrameData(ctx);
    return;
  }
  std::memcpy(ctx.FrameDataBuffer, body.bytes.data(), body.bytes.size());
}

// A body that ends exactly at the end of a load leaves the reader refilled to 0 bytes, so every
// run of a body in FrameDataBuffer starts from the whole load again.
bool BenchScreen::Decode(void (*decoder)(ViewerContext&)) {
  const Body& body = bodies_.at(loaded_);
  if (!body.bytes.empty() || body.size == 0) {
    ctx.reader.position = 0;
    ctx.reader.fill = body.size;
    ctx.reader.frameBytesRead = kFrameHeaderBytes + body.size;
  }
  return DecodeFrameGuarded(ctx, decoder);
}

}  // namespace bench
