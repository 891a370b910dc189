// A small FLIC writer: headers, frame records and every chunk type at every depth, for tests,
// the fuzz corpus and the bundled demo. Encoders take whole pictures; raw builders let a test
// write any byte sequence, malformed ones included.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace flicwriter {

using Bytes = std::vector<std::uint8_t>;

// Appends little-endian values.
struct ByteSink {
  Bytes bytes;
  ByteSink& U8(std::uint8_t v);
  ByteSink& S8(std::int8_t v);
  ByteSink& U16(std::uint16_t v);
  ByteSink& S16(std::int16_t v);
  ByteSink& U32(std::uint32_t v);
  ByteSink& Append(const Bytes& more);
};

enum ChunkType : std::uint16_t {
  kColor256 = 4,
  kDeltaFlc = 7,
  kColor64 = 11,
  kDeltaFli = 12,
  kBlack = 13,
  kByteRun = 15,
  kFliCopy = 16,
  kPstamp = 18,
  kDeepBrun = 25,
  kDeepLc = 27,
};

struct Chunk {
  std::uint16_t type = 0;
  Bytes body;
  std::optional<std::int32_t> sizeOverride;  // written instead of body size + 6
};

struct Frame {
  std::vector<Chunk> chunks;
  std::uint16_t magic = 0xF1FA;
  std::optional<std::int32_t> sizeOverride;     // written instead of the record's real size
  std::optional<std::uint16_t> chunksOverride;  // written instead of chunks.size()
  Bytes trailing;                               // extra bytes inside the record after the chunks
};

struct Flic {
  std::uint16_t magic = 0xAF12;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint16_t depth = 8;
  std::uint32_t speed = 0;                       // FLI: 1/70 s; otherwise ms
  std::optional<std::uint16_t> framesOverride;   // default: records.size() - 1 (the ring is last)
  Bytes prefix;                                  // bytes between the header and record 0
  std::optional<std::uint32_t> oframe1Override;  // default: FLC 128 + prefix size, FLI 0
  std::optional<std::uint32_t> oframe2Override;  // default: FLC offset of record 1, FLI 0
  std::uint16_t aspectX = 0;                     // the pixel aspect ratio, FLC only; 0 when unset
  std::uint16_t aspectY = 0;
  std::vector<Frame> records;  // frames 0..frames-1, then the ring frame
};

Bytes Serialize(const Flic& flic);

// The same in parts, for a file written record by record: the header of `flic` (its records are not
// looked at) for a file of `fileSize` bytes and `frames` frames whose records 0 and 1 begin at the given
// offsets, and one frame record.
struct FileLayout {
  std::uint32_t fileSize = 0;
  std::uint16_t frames = 0;
  std::uint32_t record0 = 0;
  std::uint32_t record1 = 0;  // 0 when there is no record 1
};
Bytes SerializeHeader(const Flic& flic, const FileLayout& layout);
Bytes SerializeRecord(const Frame& frame);
void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);
// viewer | flic | u32 viewer length, as the builder writes it.
Bytes SelfViewing(const Bytes& viewer, const Bytes& flic);

// A picture in the screen's byte order: width * bytesPerPixel bytes per row, rows top to bottom.
struct Picture {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint16_t bytesPerPixel = 1;
  Bytes pixels;
  static Picture Filled(std::uint16_t width, std::uint16_t height, std::uint16_t bytesPerPixel,
                        std::uint8_t value);
  std::uint8_t* Row(std::uint16_t y) {
    return pixels.data() + static_cast<std::size_t>(y) * width * bytesPerPixel;
  }
  const std::uint8_t* Row(std::uint16_t y) const {
    return pixels.data() + static_cast<std::size_t>(y) * width * bytesPerPixel;
  }
};

// Palette: 256 entries of red, green, blue. COLOR_256 takes 0..255 values, COLOR_64 0..63.
struct PaletteChange {
  std::uint8_t skip = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes per entry; 256 entries are written as count 0
};
Chunk Color256(const std::vector<PaletteChange>& packets);
Chunk Color64(const std::vector<PaletteChange>& packets);
Chunk FullPalette256(const std::vector<std::uint8_t>& rgb768);

// Encoders from pictures (well-formed output, as a FLIC tool would write it).
Chunk ByteRun(const Picture& picture);   // BYTE_RUN, 1 byte per pixel
Chunk DeepBrun(const Picture& picture);  // DEEP_BRUN, 2 or 3 bytes per pixel values
Chunk FliCopy(const Picture& picture);
Chunk DeltaFli(const Picture& previous, const Picture& next);  // 1 byte per pixel
Chunk DeltaFlc(const Picture& previous, const Picture& next);  // words; odd widths use 0x8000|byte
Chunk DeepLc(const Picture& previous, const Picture& next);    // 2 or 3 bytes per pixel values
// The smallest bodies: each row's packets found by a search instead of a greedy split. DELTA_FLC
// covers the last byte of an odd-width row by a word that starts one byte earlier, never by the 0x8000
// word, and so gives nothing when a row's changes cannot be covered by whole words.
Chunk SmallestByteRun(const Picture& picture);
Chunk SmallestDeepBrun(const Picture& picture);
Chunk SmallestDeltaFli(const Picture& previous, const Picture& next);
std::optional<Chunk> SmallestDeltaFlc(const Picture& previous, const Picture& next);
Chunk SmallestDeepLc(const Picture& previous, const Picture& next);

Chunk Pstamp(std::uint16_t bytes);  // a postage-stamp body of that many filler bytes
Chunk Black();
Chunk Raw(std::uint16_t type, const Bytes& body);

}  // namespace flicwriter
