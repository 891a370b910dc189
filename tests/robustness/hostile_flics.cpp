// The table of hostile FLICs: frame counts, frame sizes, chunk sizes, dimensions, palette bodies
// and row records at and beyond what the format allows.
#include "tests/robustness/hostile_flics.h"

#include <limits>

namespace robustness {
namespace {

using namespace flicwriter;

constexpr std::int32_t kMinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();

Frame FrameOf(std::vector<Chunk> chunks) {
  Frame frame;
  frame.chunks = std::move(chunks);
  return frame;
}

// An animation of the given records; the last record is its ring frame.
Flic Animation(std::uint16_t magic, std::uint16_t width, std::uint16_t height, std::uint16_t depth,
               std::vector<Frame> records) {
  Flic flic;
  flic.magic = magic;
  flic.width = width;
  flic.height = height;
  flic.depth = depth;
  flic.speed = 1;
  flic.records = std::move(records);
  return flic;
}

// The display paths and depths: mode 13h, 8 bits on VESA, 15, 16 and 24 bits.
struct Setting {
  const char* name;
  std::uint16_t magic;
  std::uint16_t width;
  std::uint16_t height;
  std::uint16_t depth;

  Flic With(std::vector<Frame> records) const {
    return Animation(magic, width, height, depth, std::move(records));
  }
  std::uint16_t BytesPerPixel() const { return depth == 8 ? 1 : depth == 24 ? 3 : 2; }
};
// The functions stored in the list keep references to these entries and run after the Add
// functions have returned. That works because the table lives as long as the program; a local copy
// of a setting would not. Apart from mode 13h the widths are odd, so rows also end in half a word
// where pixels are single bytes.
constexpr Setting kSettings[] = {{"Vga", 0xAF11, 320, 200, 8},
                                 {"Svga8", 0xAF12, 63, 40, 8},
                                 {"Hicolor15", 0, 41, 20, 15},
                                 {"Hicolor16", 0xAF12, 41, 20, 16},
                                 {"Truecolor", 0xAF12, 33, 20, 24}};

// Well-formed chunks of every type for a picture of the setting; the third is BYTE_RUN.
std::vector<Chunk> EveryChunk(const Setting& s) {
  const std::uint16_t bpp = s.BytesPerPixel();
  const Picture a = Picture::Filled(s.width, s.height, bpp, 3);
  Picture b = a;
  // Every second row gets one changed byte, a column further each time, so the delta chunks have
  // both rows to skip and rows to change. The modulo keeps the column inside the row for a setting
  // with more rows than bytes in a row.
  for (std::uint16_t y = 0; y < s.height; y += 2) b.Row(y)[y % (s.width * bpp)] = 9;
  // Callers pick chunks by position: 2 is BYTE_RUN and 4 is DELTA_FLC. A new chunk therefore
  // belongs at the end. BYTE_RUN is made from a picture of one byte per pixel at every depth.
  std::vector<Chunk> chunks = {FullPalette256(std::vector<std::uint8_t>(768, 40)),
                               Color64({{0, std::vector<std::uint8_t>(768, 20)}}),
                               ByteRun(Picture::Filled(s.width, s.height, 1, 5)),
                               FliCopy(a),
                               DeltaFlc(a, b),
                               Pstamp(30),
                               Black()};
  // DELTA_FLI goes with one-byte pixels and the DEEP chunks with wider ones, so the list has 8
  // chunks at 8 bits and 9 at the other depths.
  if (bpp == 1) chunks.push_back(DeltaFli(a, b));
  if (bpp > 1) chunks.push_back(DeepBrun(a));
  if (bpp > 1) chunks.push_back(DeepLc(a, b));
  return chunks;
}

// Only the count in the header changes; the records stay as they are, which is how a count can
// promise more or fewer than there are.
Flic WithFrames(Flic flic, std::uint16_t frames) {
  flic.framesOverride = frames;
  return flic;
}

void AddFrameCounts(std::vector<HostileFlic>& out) {
  // Every record empty, as many as the count allows; Esc comes after the frame index overflows.
  out.push_back({"Frames65535WithEmptyFrames",
                 [] { return Animation(0xAF12, 320, 200, 8, std::vector<Frame>(65536)); }, 70000});
  // The three records are two frames and a ring, so the count promises 65,532 more frames than the
  // file holds.
  out.push_back({"Frames65535InThreeRecords",
                 [] { return WithFrames(Animation(0xAF12, 320, 200, 8, std::vector<Frame>(3)), 65535); }});
  out.push_back(
      {"FramesZero", [] { return WithFrames(Animation(0xAF11, 320, 200, 8, {FrameOf({Black()})}), 0); }});
}

// Record 0 or record 1 of a three-record animation with its size field replaced.
void AddFrameSizes(std::vector<HostileFlic>& out) {
  // Fifteen, sixteen and seventeen step across the 16 bytes of a frame header; the negative sizes
  // and the largest one test the arithmetic done on the field.
  static constexpr std::pair<const char*, std::int32_t> kSizes[] = {
      {"Zero", 0},          {"MinusOne", -1},  {"Minus65536", -65536}, {"MostNegative", kMinInt},
      {"Eight", 8},         {"Fifteen", 15},   {"Sixteen", 16},        {"Seventeen", 17},
      {"Largest", kMaxInt}, {"Beyond", 100000}};
  for (const Setting& s : kSettings) {
    for (const auto& [label, size] : kSizes) {
      for (std::size_t record = 0; record < 2; ++record) {
        // `size = size` makes a copy under the same name, because a C++17 lambda cannot capture a
        // structured binding directly. The reference to `s` points into kSettings.
        out.push_back({std::string("FrameSize") + label + "InRecord" + std::to_string(record) + s.name,
                       [&s, size = size, record] {
                         // The chunks are made when the case is run, not when the list is filled,
                         // so hundreds of entries cost little memory.
                         const std::vector<Chunk> every = EveryChunk(s);
                         Flic flic = s.With({FrameOf(every), FrameOf({every[4]}), {}});
                         // The index is 0 or 1; the empty third record, the ring, keeps its real
                         // size.
                         flic.records[record].sizeOverride = size;
                         return flic;
                       }});
      }
    }
  }
}

// A chunk size field: a fixed value, or one derived from the chunk's real size.
struct SizeLie {
  const char* label;
  // The real size includes the chunk's 6-byte header. For a body of 100 bytes it is 106, so
  // TooLarge gives 1106 and TooSmall 53.
  std::int32_t (*size)(std::int32_t real);
};
constexpr SizeLie kChunkSizeLies[] = {
    {"Zero", [](std::int32_t) { return 0; }},
    {"MinusOne", [](std::int32_t) { return -1; }},
    {"MinusSix", [](std::int32_t) { return -6; }},
    {"Three", [](std::int32_t) { return 3; }},
    {"Six", [](std::int32_t) { return 6; }},
    {"Seven", [](std::int32_t) { return 7; }},
    {"PaletteBufferPlusSeven", [](std::int32_t) { return 2007; }},
    {"Largest", [](std::int32_t) { return kMaxInt; }},
    {"MostNegative", [](std::int32_t) { return kMinInt; }},
    {"TooLarge", [](std::int32_t real) { return real + 1000; }},
    {"TooSmall", [](std::int32_t real) { return real / 2; }},
};

// Each chunk type with each lying size, followed by a well-formed BYTE_RUN chunk.
void AddLyingChunkSizes(std::vector<HostileFlic>& out) {
  for (const Setting& s : kSettings) {
    // This list serves only for the number of chunks and their types; the function below makes its
    // own. With 11 lies there are 88 cases for each 8-bit setting and 99 for each of the others.
    const std::vector<Chunk> chunks = EveryChunk(s);
    for (std::size_t index = 0; index < chunks.size(); ++index) {
      for (const SizeLie& lie : kChunkSizeLies) {
        out.push_back({"ChunkType" + std::to_string(chunks[index].type) + "Size" + lie.label + s.name,
                       [&s, index, &lie] {
                         const std::vector<Chunk> every = EveryChunk(s);
                         Chunk chunk = every[index];
                         // The 6 is the header: four bytes of size and two of type. The body keeps
                         // its real length, so the field alone is wrong, and a reader that trusts
                         // it looks for the next chunk in the wrong place.
                         chunk.sizeOverride = lie.size(static_cast<std::int32_t>(chunk.body.size() + 6));
                         return s.With({FrameOf({chunk, every[2]}), {}});
                       }});
      }
    }
  }
}

// One frame for each chunk type, with bodies that claim far more than they hold.
std::vector<Frame> ShortBodyFrames() {
  // As a BYTE_RUN row this is a run of 100 sevens and three literal bytes, 103 pixels in all. The
  // body ends there, however many rows the header asks for.
  const Bytes packets = ByteSink().U8(2).S8(100).U8(7).S8(-3).U8(1).U8(2).U8(3).bytes;
  // Three lines are announced but one packet follows: skip 5, then repeat the word 0x0707 20
  // times, with a single stray byte after it.
  const Bytes lines = ByteSink().S16(3).U16(1).U8(5).S8(-20).U16(0x0707).U8(7).bytes;
  std::vector<Frame> records;
  // The bodies are written by hand because the writer would need a whole picture, and one of
  // 65535x65535 takes about 4 GiB even at one byte per pixel. The DELTA_FLI body breaks off after
  // its count of -9, before the byte to repeat.
  for (const Chunk& chunk :
       {Raw(kByteRun, packets), Raw(kDeepBrun, packets), Raw(kFliCopy, Bytes(100, 4)), Raw(kDeltaFlc, lines),
        Raw(kDeltaFli, ByteSink().U16(2).U16(3).U8(1).U8(4).S8(-9).bytes), Raw(kDeepLc, lines), Black()}) {
    records.push_back(FrameOf({chunk}));
  }
  records.push_back({});
  return records;
}

void AddDimensions(std::vector<HostileFlic>& out) {
  static constexpr std::uint16_t kSides[] = {0, 1, 65535};
  for (const Setting& s : kSettings) {
    for (const std::uint16_t width : kSides) {
      for (const std::uint16_t height : kSides) {
        out.push_back(
            {"Width" + std::to_string(width) + "Height" + std::to_string(height) + s.name,
             [&s, width, height] { return Animation(s.magic, width, height, s.depth, ShortBodyFrames()); }});
      }
    }
  }
  // Mode 13h is chosen for 320x200 only; these sit next to it.
  for (const std::uint16_t side : {0, 65535}) {
    // One side keeps its mode 13h value while the other is 0 or 65535, so the size misses 320x200
    // by a single field.
    out.push_back({"VgaWidthHeight" + std::to_string(side),
                   [side] { return Animation(0xAF11, 320, side, 8, ShortBodyFrames()); }});
    out.push_back({"VgaHeightWidth" + std::to_string(side),
                   [side] { return Animation(0xAF11, side, 200, 8, ShortBodyFrames()); }});
  }
}

// Palette bodies: 40 packets of 256 entries, 2,500 bytes, and a size reaching past the frame.
std::vector<Chunk> LongPalettes(std::uint16_t type) {
  // In each of the 40 packets the skip is 0 and the count byte 0 means 256 entries, so each one
  // rewrites the whole palette and the body comes to 2 + 40 * 770 = 30,802 bytes. The component
  // values in these bodies stay at or below 63, which makes them valid for COLOR_64 as well as
  // COLOR_256.
  ByteSink many;
  many.U16(40);
  for (int packet = 0; packet < 40; ++packet)
    many.U8(0).U8(0).Append(Bytes(768, static_cast<std::uint8_t>(packet)));
  Bytes padded = FullPalette256(std::vector<std::uint8_t>(768, 50)).body;
  padded.resize(2500, 0x3F);
  Chunk beyond = Raw(type, FullPalette256(std::vector<std::uint8_t>(768, 60)).body);
  // The body is an ordinary palette; only the size field claims 70,000 bytes.
  beyond.sizeOverride = 70000;
  return {Raw(type, many.bytes), Raw(type, padded), beyond};
}

void AddLongPalettes(std::vector<HostileFlic>& out) {
  static constexpr const char* kNames[] = {"PaletteOf40FullPackets", "PaletteBodyOf2500Bytes",
                                           "PaletteSizeBeyondTheFrame"};
  for (const Setting& s : kSettings) {
    for (const std::uint16_t type : {kColor256, kColor64}) {
      // The names must stay in the order in which LongPalettes returns its chunks, since one index
      // picks from both.
      for (std::size_t index = 0; index < std::size(kNames); ++index) {
        out.push_back({kNames[index] + std::to_string(type) + s.name, [&s, type, index] {
                         return s.With({FrameOf({LongPalettes(type)[index], EveryChunk(s)[2]}), {}});
                       }});
      }
    }
  }
}

// Every row of every row-coded chunk reaches far past 2 x width bytes.
Flic LongRows(const Setting& s, std::uint16_t width) {
  // One body is built up for each coding, with a line for each of the setting's rows. The width
  // plays no part in the bytes, so a frame one pixel wide gets the same rows as a full one.
  ByteSink run, deepRun, flc, fli, deepLc;
  flc.S16(static_cast<std::int16_t>(s.height));
  fli.U16(0).U16(s.height);
  deepLc.S16(static_cast<std::int16_t>(s.height));
  for (std::uint16_t y = 0; y < s.height; ++y) {
    // In BYTE_RUN a positive count repeats and a negative one copies, so this row is 127 + 128 +
    // 127 + 127 = 509 bytes.
    run.U8(4).S8(127).U8(1).S8(-128).Append(Bytes(128, 2)).S8(127).U8(3).S8(127).U8(4);
    // 127 + 100 + 127 = 354 pixels. The data is laid out for 3-byte pixels; a reader taking 2
    // bytes per pixel meets the next count too early.
    deepRun.U8(3).S8(127).Append(Bytes(3, 1)).S8(-100).Append(Bytes(300, 2)).S8(127).Append(Bytes(3, 5));
    // In the delta codings the signs are the other way round: positive copies, negative repeats.
    // Counts here are in words, so the row reaches 255 + 254 + 255 + 256 + 200 + 256 = 1,476
    // bytes.
    flc.U16(3).U8(255).S8(127).Append(Bytes(254, 6)).U8(255).S8(-128).U16(0x0808).U8(200).S8(-128).U16(9);
    // Counts are in bytes here: 382 + 383 + 350 = 1,115.
    fli.U8(3)
        .U8(255)
        .S8(127)
        .Append(Bytes(127, 6))
        .U8(255)
        .S8(-128)
        .U8(8)
        .U8(250)
        .S8(100)
        .Append(Bytes(100, 1));
    // Skips and counts are in pixels: 382 + 383 = 765. The 381 bytes are 127 pixels of 3 bytes.
    deepLc.U16(2).U8(255).S8(127).Append(Bytes(381, 6)).U8(255).S8(-128).Append(Bytes(3, 7));
  }
  std::vector<Frame> records = {FrameOf({Raw(kByteRun, run.bytes)}), FrameOf({Raw(kDeltaFlc, flc.bytes)})};
  if (s.depth == 8) records.push_back(FrameOf({Raw(kDeltaFli, fli.bytes)}));
  if (s.depth != 8) records.push_back(FrameOf({Raw(kDeepBrun, deepRun.bytes)}));
  if (s.depth != 8) records.push_back(FrameOf({Raw(kDeepLc, deepLc.bytes)}));
  records.push_back({});
  return Animation(s.magic, width, s.height, s.depth, records);
}

void AddLongRows(std::vector<HostileFlic>& out) {
  for (const Setting& s : kSettings) {
    // Mode 13h needs the width of 320; the VESA paths also take frames of 1 and 7 pixels.
    const std::vector<std::uint16_t> widths =
        s.magic == 0xAF11 ? std::vector<std::uint16_t>{s.width} : std::vector<std::uint16_t>{1, 7, s.width};
    for (const std::uint16_t width : widths) {
      // `width` is copied into the function because the loop variable and its vector are gone by
      // the time it runs.
      out.push_back({"RowsLongerThanTwiceWidth" + std::to_string(width) + s.name,
                     [&s, width] { return LongRows(s, width); }});
    }
  }
}

}  // namespace

// The order of the calls is the order of the cases. The entries hold functions, so this builds no
// animation except for the chunks AddLyingChunkSizes needs for its names.
std::vector<HostileFlic> HostileFlics() {
  std::vector<HostileFlic> flics;
  AddFrameCounts(flics);
  AddFrameSizes(flics);
  AddLyingChunkSizes(flics);
  AddDimensions(flics);
  AddLongPalettes(flics);
  AddLongRows(flics);
  return flics;
}

}  // namespace robustness
