#include "viewer/decode/frame_data.h"

namespace {

// Reads up to `count` bytes at the file position, never past the FLIC's data; returns the
// number loaded. A short load means the FLIC ends inside this frame: nothing more is loaded.
std::int32_t LoadBody(ViewerContext& ctx, std::int32_t count) {
  machine::Machine& m = ctx.machine;
  const std::int32_t available = ctx.file.FlicEnd - m.FilePos(ctx.file.FlicFile);
  std::int32_t wanted = count;
  if (wanted > available) wanted = available > 0 ? available : 0;
  std::uint32_t delivered = 0;
  if (wanted > 0) m.Read(ctx.file.FlicFile, ctx.FrameDataBuffer, static_cast<std::uint32_t>(wanted), &delivered);
  return static_cast<std::int32_t>(delivered);
}

void Load(ViewerContext& ctx, std::int32_t count) {
  FrameReader& r = ctx.reader;
  const std::int32_t loaded = LoadBody(ctx, count);
  r.fill = loaded;
  r.frameBytesRead += count;
  if (loaded < count) r.frameBytesRead = ctx.frameHeader.size();  // the FLIC ended: no more loads
  r.position = 0;
}

}  // namespace

void BeginFrameData(ViewerContext& ctx) {
  FrameReader& r = ctx.reader;
  r.frameBytesRead = 16;
  std::int32_t count = ctx.frameHeader.size() - 16;
  if (count > kFrameDataBufferSize) count = kFrameDataBufferSize;
  if (count < 0) count = 0;  // a size below 16 holds no body
  Load(ctx, count);
}

void RefillFrameData(ViewerContext& ctx) {
  FrameReader& r = ctx.reader;
  const std::int32_t size = ctx.frameHeader.size();
  std::int32_t count = r.fill;
  if (r.frameBytesRead + count > size) count = size - r.frameBytesRead;
  if (count > kFrameDataBufferSize) count = kFrameDataBufferSize;
  if (count < 0) count = 0;
  Load(ctx, count);
}

void EndOfFrameData(ViewerContext& ctx) { std::longjmp(ctx.reader.endOfData, 1); }

void FetchBlock(ViewerContext& ctx, std::uint8_t* destination, std::uint16_t count) {
  FrameReader& r = ctx.reader;
  if (r.position + count < r.fill) {
    std::memcpy(destination, ctx.FrameDataBuffer + r.position, count);
    r.position += count;
    return;
  }
  const std::int32_t available = r.fill - r.position;
  if (available > 0) std::memcpy(destination, ctx.FrameDataBuffer + r.position, static_cast<std::size_t>(available));
  RefillFrameData(ctx);
  const std::int32_t rest = count - available;
  if (rest > r.fill) {
    // The frame ends inside the block: keep what is in the file, then stop the frame.
    if (r.fill > 0) std::memcpy(destination + available, ctx.FrameDataBuffer, static_cast<std::size_t>(r.fill));
    EndOfFrameData(ctx);
  }
  if (rest > 0) std::memcpy(destination + available, ctx.FrameDataBuffer, static_cast<std::size_t>(rest));
  r.position = rest;
}

void SkipBytes(ViewerContext& ctx, std::uint16_t count) {
  FrameReader& r = ctx.reader;
  if (r.position >= r.fill) RefillFrameData(ctx);
  if (r.position + count <= r.fill) {
    r.position += count;
    return;
  }
  const std::int32_t rest = count - (r.fill - r.position);
  RefillFrameData(ctx);
  if (rest > r.fill) EndOfFrameData(ctx);
  r.position = rest;
}

bool DecodeFrameGuarded(ViewerContext& ctx, void (*framePath)(ViewerContext&)) {
  if (setjmp(ctx.reader.endOfData) != 0) return false;
  framePath(ctx);
  return true;
}
