// Lays out a whole FLIC file: the 128-byte header, the prefix, then each frame record with its chunks.
#include <algorithm>

#include "tools/flicwriter/flic_writer.h"

namespace flicwriter {
namespace {

constexpr std::uint16_t kFliMagic = 0xAF11;
constexpr std::size_t kHeaderSize = 128;

Bytes SerializeChunk(const Chunk& chunk) {
  ByteSink out;
  // The size counts its own 4 bytes and the 2 of the type, so an empty body gives 6. An override
  // changes this field only; the whole body is still written.
  const auto realSize = static_cast<std::int32_t>(chunk.body.size() + 6);
  out.U32(static_cast<std::uint32_t>(chunk.sizeOverride.value_or(realSize)));
  out.U16(chunk.type);
  return out.Append(chunk.body).bytes;
}

void PutU16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// The low half goes first, so 0x12345678 is stored as 78 56 34 12.
void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
  PutU16(b, at, static_cast<std::uint16_t>(v));
  PutU16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

Bytes SerializeRecord(const Frame& frame) {
  // The chunks are laid out first because the record's size precedes them. The 16 added bytes are
  // the size, magic and chunk count (4 + 2 + 2) and the 8 zero bytes; a record with one empty
  // chunk is 22 bytes long.
  ByteSink body;
  for (const Chunk& chunk : frame.chunks) body.Append(SerializeChunk(chunk));
  body.Append(frame.trailing);
  ByteSink out;
  const auto realSize = static_cast<std::int32_t>(body.bytes.size() + 16);
  out.U32(static_cast<std::uint32_t>(frame.sizeOverride.value_or(realSize)));
  out.U16(frame.magic);
  out.U16(frame.chunksOverride.value_or(static_cast<std::uint16_t>(frame.chunks.size())));
  for (int i = 0; i < 8; ++i) out.U8(0);
  return out.Append(body.bytes).bytes;
}

Bytes SerializeHeader(const Flic& flic, const FileLayout& layout) {
  // Fields not set below stay zero. The buffer's fixed length is what lets Serialize copy the
  // header over the space it reserved.
  Bytes out(kHeaderSize, 0);
  const bool fli = flic.magic == kFliMagic;
  PutU32(out, 0, layout.fileSize);
  PutU16(out, 4, flic.magic);
  PutU16(out, 6, flic.framesOverride.value_or(layout.frames));
  PutU16(out, 8, flic.width);
  PutU16(out, 10, flic.height);
  PutU16(out, 12, flic.depth);
  PutU16(out, 14, fli ? 0 : 3);  // FLC writers mark the file as completely written
  if (fli) {
    PutU16(out, 16, static_cast<std::uint16_t>(flic.speed));  // 1/70 s, a 16-bit field
  } else {
    PutU32(out, 16, flic.speed);
    PutU16(out, 38, flic.aspectX);
    PutU16(out, 40, flic.aspectY);
  }
  // An override is written for FLI files as well; only the defaults differ between the two kinds.
  PutU32(out, 80, flic.oframe1Override.value_or(fli ? 0 : layout.record0));
  PutU32(out, 84, flic.oframe2Override.value_or(fli ? 0 : layout.record1));
  return out;
}

Bytes Serialize(const Flic& flic) {
  // Reserves the header's space with zeros, since the file size and the offset of record 1 are
  // known only once the records are laid out. With a 20-byte prefix and a first record of 300
  // bytes, record 0 begins at 148 and record 1 at 448.
  Bytes out(kHeaderSize, 0);
  out.insert(out.end(), flic.prefix.begin(), flic.prefix.end());
  std::vector<std::size_t> recordOffsets;
  for (const Frame& frame : flic.records) {
    recordOffsets.push_back(out.size());
    const Bytes record = SerializeRecord(frame);
    out.insert(out.end(), record.begin(), record.end());
  }
  FileLayout layout;
  layout.fileSize = static_cast<std::uint32_t>(out.size());
  // Without the check for no records, size() - 1 would wrap around and give 65535 frames.
  layout.frames = static_cast<std::uint16_t>(flic.records.empty() ? 0 : flic.records.size() - 1);
  layout.record0 = static_cast<std::uint32_t>(kHeaderSize + flic.prefix.size());
  layout.record1 = recordOffsets.size() < 2 ? 0 : static_cast<std::uint32_t>(recordOffsets[1]);
  const Bytes header = SerializeHeader(flic, layout);
  std::copy(header.begin(), header.end(), out.begin());
  return out;
}

Bytes SelfViewing(const Bytes& viewer, const Bytes& flic) {
  ByteSink out;
  // The FLIC is appended unchanged, so its offsets still count from its own start. A reader takes
  // the last 4 bytes as the viewer's length, which is also where the FLIC begins.
  out.Append(viewer).Append(flic).U32(static_cast<std::uint32_t>(viewer.size()));
  return out.bytes;
}

}  // namespace flicwriter
