/*
 * Builds small FLIC animations in memory and runs their frames through the VGA decoder on the
 * headless machine, by two routes. One serializes the animation to a temporary file and reads it
 * back record by record; the other copies a single record's body into a heap block of exact size.
 * The constructor prepares both: it allocates the playback buffers, sets the VGA mode and fills
 * the window with the sentinel against which later changes are measured. Both routes store the
 * decoder's result in the same flag, so it speaks for the last frame played.
 */
#include "tests/decode_vga/vga_rig.h"

#include <cstring>
#include <memory>

#include "common/little_endian.h"
#include "viewer/decode/chunk_decoders.h"
#include "viewer/decode/frame_data.h"
#include "viewer/display/mode_selection.h"
#include "viewer/shared/playback_buffers.h"

namespace vgatest {

namespace {
constexpr std::int32_t kFlicHeaderBytes = 128;
constexpr std::int32_t kFrameHeaderBytes = 16;
}  // namespace

flicwriter::Flic Animation(std::vector<flicwriter::Frame> records, std::uint16_t height) {
  flicwriter::Flic flic;
  flic.width = 320;
  flic.height = height;
  flic.records = std::move(records);
  return flic;
}

flicwriter::Flic OneFrame(std::vector<Chunk> chunks) {
  flicwriter::Frame frame;
  frame.chunks = std::move(chunks);
  return Animation({frame});
}

Chunk Marker(std::uint8_t value) {
  ByteSink body;
  // Skips 0 lines and codes 1 line, which has 1 packet: skip 0 columns, then a positive count of
  // 1, meaning one literal byte follows.
  body.U16(0).U16(1).U8(1).U8(0).S8(1).U8(value);
  return flicwriter::Raw(flicwriter::kDeltaFli, body.bytes);
}

VgaRig::VgaRig() {
  AllocatePlaybackBuffers(ctx);
  SetVgaMode(ctx);
  // Filled after the mode set, so that nothing the mode set does to video memory can replace the
  // sentinel.
  std::memset(machine.WindowA(), kSentinel, 65536);
}

VgaRig::~VgaRig() { FreePlaybackBuffers(ctx); }

std::string VgaRig::WriteAnimation(const flicwriter::Flic& flic) {
  // The running number gives each animation of one rig its own file name.
  const std::string path = dir_.Path("anim" + std::to_string(files_++) + ".flc");
  flicwriter::WriteFile(path, flicwriter::Serialize(flic));
  return path;
}

int VgaRig::Play(const flicwriter::Flic& flic, const std::function<void(int)>& afterFrame) {
  const std::string path = WriteAnimation(flic);
  return machine.Run([&](machine::Machine& m) {
    AnimationFile& file = ctx.file;
    file.FlicFile = m.OpenRead(path);
    file.FlicEnd = m.FileSize(file.FlicFile);
    m.Read(file.FlicFile, ctx.flicHeader.bytes, kFlicHeaderBytes, nullptr);
    // The prefix lies between the file header and the first record, so the first seek has to step
    // over it.
    std::int32_t position = kFlicHeaderBytes + static_cast<std::int32_t>(flic.prefix.size());
    for (int i = 0; i < static_cast<int>(flic.records.size()); ++i) {
      m.Seek(file.FlicFile, position);
      m.Read(file.FlicFile, ctx.frameHeader.bytes, kFrameHeaderBytes, nullptr);
      ctx.loop.FrameIndex = i;
      BeginFrameData(ctx);
      complete_ = DecodeFrameGuarded(ctx, DecodeVgaFrame);
      if (afterFrame) afterFrame(i);
      // The record's own size field leads to the next record. Seeking there absolutely keeps the
      // next read independent of how far the decoder got.
      position += ctx.frameHeader.size();
    }
  });
}

int VgaRig::PlayExactBuffer(const flicwriter::Flic& flic) {
  const Bytes bytes = flicwriter::Serialize(flic);
  const std::size_t bodyStart = kFlicHeaderBytes + flic.prefix.size() + kFrameHeaderBytes;
  // Runs to the end of the serialized bytes, so the animation must hold exactly one record.
  const std::size_t bodySize = bytes.size() - bodyStart;
  std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[bodySize]);
  std::memcpy(exact.get(), bytes.data() + bodyStart, bodySize);
  std::memcpy(ctx.flicHeader.bytes, bytes.data(), kFlicHeaderBytes);
  std::memcpy(ctx.frameHeader.bytes, bytes.data() + bodyStart - kFrameHeaderBytes, kFrameHeaderBytes);
  std::uint8_t* const own = ctx.FrameDataBuffer;
  ctx.FrameDataBuffer = exact.get();
  const int code = machine.Run([&](machine::Machine&) {
    ctx.file.FlicFile = machine::kNoFile;
    ctx.reader.position = 0;
    ctx.reader.fill = static_cast<std::int32_t>(bodySize);
    ctx.reader.frameBytesRead = ctx.frameHeader.size();  // all loaded: a refill brings nothing
    complete_ = DecodeFrameGuarded(ctx, DecodeVgaFrame);
  });
  // Restored before `exact` is released on return; otherwise ctx would keep a dangling pointer for
  // the destructor's FreePlaybackBuffers.
  ctx.FrameDataBuffer = own;
  return code;
}

Bytes VgaRig::Screen() {
  const std::uint8_t* memory = machine.Card().Memory();
  return Bytes(memory, memory + kScreenBytes);
}

const std::uint8_t* VgaRig::Window() { return machine.Card().Memory(); }

std::vector<std::size_t> VgaRig::Changed() {
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < 65536; ++i) {
    // A pixel written with the value 0xEE cannot be told from an untouched one.
    if (Window()[i] != kSentinel) changed.push_back(i);
  }
  return changed;
}

void VgaRig::Paint(const Picture& picture) {
  // Covers the 64,000 visible bytes only; the last 1,536 bytes of the window keep what they held.
  std::memcpy(machine.Card().Memory(), picture.pixels.data(), kScreenBytes);
}

}  // namespace vgatest
