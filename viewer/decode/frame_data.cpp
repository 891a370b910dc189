// The frame data reader: loads the current frame's body into FrameDataBuffer part by part, never
// past the frame's size or the FLIC's end, and ends the frame when a fetch asks for more.
#include "viewer/decode/frame_data.h"

#include <type_traits>

#include "common/assert.h"
#include "common/fixed_string.h"
#include "viewer/decode/delta_packets.h"
#include "viewer/decode/run_rows.h"
#include "viewer/decode/vga_screen.h"

namespace {

constexpr std::int32_t kFrameHeaderSize = 16;

// Body bytes of the current frame that are still in the file behind the loaded ones. A size
// below 16 holds no body.
std::int32_t BodyBytesLeft(const ViewerContext& ctx) {
  const std::int32_t size = ctx.frameHeader.size();
  return size > ctx.reader.frameBytesRead ? size - ctx.reader.frameBytesRead : 0;
}

// Reads up to `count` bytes at the file position, never past the FLIC's data; returns the
// number delivered.
std::int32_t LoadBody(ViewerContext& ctx, std::int32_t count) {
  machine::Machine& m = ctx.machine;
  const std::int32_t available = ctx.file.FlicEnd - m.FilePos(ctx.file.FlicFile);
  const std::int32_t wanted = count < available ? count : (available > 0 ? available : 0);
  std::uint32_t delivered = 0;
  if (wanted > 0)
    m.Read(ctx.file.FlicFile, ctx.FrameDataBuffer, static_cast<std::uint32_t>(wanted), &delivered);
  return static_cast<std::int32_t>(delivered);
}

// One load of `count` body bytes from index 0. A short load means the file ends inside this
// frame: the frame counts as read whole, so no later load asks for more.
void Load(ViewerContext& ctx, std::int32_t count) {
  ANIPAK_ASSERT(count >= 0 && count <= kFrameDataBufferSize);
  FrameReader& r = ctx.reader;
  r.fill = LoadBody(ctx, count);
  r.frameBytesRead += count;
  if (r.fill < count) {
    r.frameBytesRead += BodyBytesLeft(ctx);
    r.fileEnded = true;
  }
  r.position = 0;
}

}  // namespace

void BeginFrameData(ViewerContext& ctx) {
  ctx.reader.frameBytesRead = kFrameHeaderSize;
  ctx.reader.fileEnded = false;
  const std::int32_t body = BodyBytesLeft(ctx);
  Load(ctx, body < kFrameDataBufferSize ? body : kFrameDataBufferSize);
}

// Each load is as large as the previous one while the body lasts; the last holds the rest.
void RefillFrameData(ViewerContext& ctx) {
  const std::int32_t left = BodyBytesLeft(ctx);
  Load(ctx, ctx.reader.fill < left ? ctx.reader.fill : left);
}

void EndOfFrameData(ViewerContext& ctx) {
#if defined(__EMSCRIPTEN__)
  std::longjmp(ctx.reader.endOfData, 1);
#else
  __builtin_longjmp(ctx.reader.endOfData, 1);
#endif
}

void FetchBlock(ViewerContext& ctx, std::uint8_t* destination, std::uint16_t count) {
  FrameReader& r = ctx.reader;
  if (r.position + count < r.fill) {
    std::memcpy(destination, ctx.FrameDataBuffer + r.position, count);
    r.position += count;
    return;
  }
  // The block reaches the end of the loaded bytes: the rest comes from the next load.
  const std::int32_t available = r.fill - r.position;
  if (available > 0)
    std::memcpy(destination, ctx.FrameDataBuffer + r.position, static_cast<std::size_t>(available));
  RefillFrameData(ctx);
  const std::int32_t rest = count - available;
  if (rest > r.fill) {
    // The frame's data ends inside the block: keep what the file holds, then stop the frame.
    if (r.fill > 0)
      std::memcpy(destination + available, ctx.FrameDataBuffer, static_cast<std::size_t>(r.fill));
    EndOfFrameData(ctx);
  }
  if (rest > 0) std::memcpy(destination + available, ctx.FrameDataBuffer, static_cast<std::size_t>(rest));
  r.position = rest;
}

void SkipBytes(ViewerContext& ctx, std::uint16_t count) {
  FrameReader& r = ctx.reader;
  if (r.position >= r.fill) RefillFrameData(ctx);
  // Unlike FetchBlock, a skip that ends exactly at the fill leaves the refill to the next fetch.
  if (r.position + count <= r.fill) {
    r.position += count;
    return;
  }
  const std::int32_t rest = count - (r.fill - r.position);
  RefillFrameData(ctx);
  if (rest > r.fill) EndOfFrameData(ctx);
  r.position = rest;
}

// EndOfFrameData's longjmp passes over the frame path's stack frames without running
// destructors: every record a frame path keeps there must need none.
template <class... Records>
inline constexpr bool kNoneNeedsDestruction = (std::is_trivially_destructible_v<Records> && ...);
static_assert(kNoneNeedsDestruction<ViewerContext, FixedString, RunFormat, VgaRowPlace, InBankRow<FlcWord>,
                                    PlacedRow, RunWriterRow>);

bool DecodeFrameGuarded(ViewerContext& ctx, void (*framePath)(ViewerContext&)) {
#if defined(__EMSCRIPTEN__)
  if (setjmp(ctx.reader.endOfData) != 0) return false;
#else
  if (__builtin_setjmp(ctx.reader.endOfData) != 0) return false;
#endif
  framePath(ctx);
  return true;
}
