// The micro benchmarks' screen: mode selection and centring as the viewer does them, the reader
// set on a body that lies wholly in FrameDataBuffer.
#include "bench/bench_screen.h"

#include <cstdlib>
#include <cstring>

#include "common/little_endian.h"
#include "viewer/decode/frame_data.h"
#include "viewer/display/mode_selection.h"
#include "viewer/shared/playback_buffers.h"

namespace bench {

BenchScreen::BenchScreen(std::uint16_t width, std::uint16_t height, std::uint16_t depth) {
  StoreU16(ctx.flicHeader.bytes + 4, kMagicFlc);
  StoreU16(ctx.flicHeader.bytes + 8, width);
  StoreU16(ctx.flicHeader.bytes + 10, height);
  StoreU16(ctx.flicHeader.bytes + 12, depth);
  AllocatePlaybackBuffers(ctx);
  SelectVideoMode(ctx);
  ComputeCentring(ctx);
}

BenchScreen::~BenchScreen() { FreePlaybackBuffers(ctx); }

void BenchScreen::Load(const flicwriter::Bytes& body) {
  if (body.size() > static_cast<std::size_t>(kFrameDataBufferSize)) std::abort();
  std::memcpy(ctx.FrameDataBuffer, body.data(), body.size());
  loaded_ = static_cast<std::int32_t>(body.size());
  StoreU32(ctx.frameHeader.bytes, static_cast<std::uint32_t>(16 + loaded_));
}

// A body that ends exactly at the end of a load leaves the reader refilled to 0 bytes, so every
// run starts from the whole load again.
bool BenchScreen::Decode(void (*decoder)(ViewerContext&)) {
  ctx.reader.position = 0;
  ctx.reader.fill = loaded_;
  ctx.reader.frameBytesRead = 16 + loaded_;
  return DecodeFrameGuarded(ctx, decoder);
}

}  // namespace bench
