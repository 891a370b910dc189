// Chunks whose bodies need no encoding: palettes, FLI_COPY, postage stamps, BLACK and raw bytes.
#include "tools/flicwriter/flic_writer.h"

namespace flicwriter {
namespace {

// The two palette types differ only in the type number: values are written as given, neither
// scaled nor clamped, so the caller supplies the range the type expects.
Chunk PaletteChunk(std::uint16_t type, const std::vector<PaletteChange>& packets) {
  ByteSink body;
  body.U16(static_cast<std::uint16_t>(packets.size()));
  for (const PaletteChange& packet : packets) {
    body.U8(packet.skip);
    body.U8(static_cast<std::uint8_t>(packet.rgb.size() / 3));  // 256 entries wrap to 0, as the format says
    body.Append(packet.rgb);
  }
  return Chunk{type, body.bytes, {}};
}

}  // namespace

Picture Picture::Filled(std::uint16_t width, std::uint16_t height, std::uint16_t bytesPerPixel,
                        std::uint8_t value) {
  Picture p{width, height, bytesPerPixel, {}};
  // Widening the first factor makes the whole product a size_t; as int, 50,000 by 50,000 pixels
  // would overflow.
  p.pixels.assign(static_cast<std::size_t>(width) * height * bytesPerPixel, value);
  return p;
}

Chunk Color256(const std::vector<PaletteChange>& packets) { return PaletteChunk(kColor256, packets); }
Chunk Color64(const std::vector<PaletteChange>& packets) { return PaletteChunk(kColor64, packets); }
// One packet that skips nothing; 768 bytes make 256 entries, so its count byte is 0.
Chunk FullPalette256(const std::vector<std::uint8_t>& rgb768) { return Color256({PaletteChange{0, rgb768}}); }

// The body is the pixel vector as it stands, rows without padding.
Chunk FliCopy(const Picture& picture) { return Chunk{kFliCopy, picture.pixels, {}}; }

Chunk Pstamp(std::uint16_t bytes) { return Chunk{kPstamp, Bytes(bytes, 0x55), {}}; }
// The body is empty, so the serialized chunk is just its 6-byte header.
Chunk Black() { return Chunk{kBlack, {}, {}}; }
Chunk Raw(std::uint16_t type, const Bytes& body) { return Chunk{type, body, {}}; }

}  // namespace flicwriter
