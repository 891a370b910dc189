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
};
constexpr Setting kSettings[] = {{"Vga", 0xAF11, 320, 200, 8},
                                 {"Svga8", 0xAF12, 63, 40, 8},
                                 {"Hicolor15", 0, 41, 20, 15},
                                 {"Hicolor16", 0xAF12, 41, 20, 16},
                                 {"Truecolor", 0xAF12, 33, 20, 24}};

std::uint16_t BytesPerPixel(const Setting& s) { return s.depth == 8 ? 1 : s.depth == 24 ? 3 : 2; }

// Well-formed chunks of every type for a picture of the setting.
std::vector<Chunk> EveryChunk(const Setting& s) {
  const std::uint16_t bpp = BytesPerPixel(s);
  Picture a = Picture::Filled(s.width, s.height, bpp, 3);
  Picture b = a;
  for (std::uint16_t y = 0; y < s.height; y += 2) b.Row(y)[y % (s.width * bpp)] = 9;
  std::vector<Chunk> chunks = {FullPalette256(std::vector<std::uint8_t>(768, 40)),
                               Color64({{0, std::vector<std::uint8_t>(768, 20)}}),
                               ByteRun(Picture::Filled(s.width, s.height, 1, 5)),
                               FliCopy(a),
                               DeltaFlc(a, b),
                               Pstamp(30),
                               Black()};
  if (bpp == 1) chunks.push_back(DeltaFli(a, b));
  if (bpp > 1) chunks.push_back(DeepBrun(a));
  if (bpp > 1) chunks.push_back(DeepLc(a, b));
  return chunks;
}

void AddFrameCounts(std::vector<HostileFlic>& out) {
  // Every record empty, as many as the count allows; Esc comes after the frame index overflows.
  Flic most = Animation(0xAF12, 320, 200, 8, std::vector<Frame>(65536));
  out.push_back({"Frames65535WithEmptyFrames", most, 70000});
  Flic cut = Animation(0xAF12, 320, 200, 8, std::vector<Frame>(3));
  cut.framesOverride = 65535;
  out.push_back({"Frames65535InThreeRecords", cut});
  Flic none = Animation(0xAF11, 320, 200, 8, {FrameOf({Black()})});
  none.framesOverride = 0;
  out.push_back({"FramesZero", none});
}

void AddFrameSizes(std::vector<HostileFlic>& out) {
  const std::pair<const char*, std::int32_t> sizes[] = {
      {"Zero", 0},          {"MinusOne", -1},  {"Minus65536", -65536}, {"MostNegative", kMinInt},
      {"Eight", 8},         {"Fifteen", 15},   {"Sixteen", 16},        {"Seventeen", 17},
      {"Largest", kMaxInt}, {"Beyond", 100000}};
  for (const Setting& s : kSettings) {
    for (const auto& [label, size] : sizes) {
      for (std::size_t record = 0; record < 2; ++record) {
        Flic flic = Animation(s.magic, s.width, s.height, s.depth,
                              {FrameOf(EveryChunk(s)), FrameOf({EveryChunk(s)[4]}), FrameOf({})});
        flic.records[record].sizeOverride = size;
        out.push_back(
            {std::string("FrameSize") + label + "InRecord" + std::to_string(record) + s.name, flic});
      }
    }
  }
}

void AddLyingChunkSizes(std::vector<HostileFlic>& out) {
  const std::pair<const char*, std::int32_t> sizes[] = {
      {"Zero", 0},          {"MinusOne", -1},          {"Three", 3},  {"Six", 6}, {"Seven", 7}, {"Big", 2007},
      {"Largest", kMaxInt}, {"MostNegative", kMinInt}, {"Minus6", -6}};
  for (const Setting& s : kSettings) {
    const std::vector<Chunk> chunks = EveryChunk(s);
    for (const Chunk& chunk : chunks) {
      for (const auto& [label, size] : sizes) {
        Chunk lying = chunk;
        lying.sizeOverride = size;
        Flic flic =
            Animation(s.magic, s.width, s.height, s.depth, {FrameOf({lying, chunks[2]}), FrameOf({})});
        out.push_back({"ChunkType" + std::to_string(chunk.type) + "Size" + label + s.name, flic});
      }
      // A body shorter than the size says, and one longer, each followed by another chunk.
      Chunk shorter = chunk;
      shorter.sizeOverride = static_cast<std::int32_t>(chunk.body.size() + 6 + 1000);
      Chunk longer = chunk;
      longer.sizeOverride = static_cast<std::int32_t>(chunk.body.size() / 2);
      out.push_back(
          {"ChunkType" + std::to_string(chunk.type) + "SizeTooLarge" + s.name,
           Animation(s.magic, s.width, s.height, s.depth, {FrameOf({shorter, chunks[3]}), FrameOf({})})});
      out.push_back(
          {"ChunkType" + std::to_string(chunk.type) + "SizeTooSmall" + s.name,
           Animation(s.magic, s.width, s.height, s.depth, {FrameOf({longer, chunks[3]}), FrameOf({})})});
    }
  }
}

// Chunk bodies that claim far more than they hold, for frames of any size.
std::vector<Chunk> ShortBodies() {
  const Bytes packets = ByteSink().U8(2).S8(100).U8(7).S8(-3).U8(1).U8(2).U8(3).bytes;
  return {Raw(kByteRun, packets),
          Raw(kDeepBrun, packets),
          Raw(kFliCopy, Bytes(100, 4)),
          Raw(kDeltaFlc, ByteSink().S16(3).U16(1).U8(5).S8(-20).U16(0x0707).bytes),
          Raw(kDeltaFli, ByteSink().U16(2).U16(3).U8(1).U8(4).S8(-9).U8(8).bytes),
          Raw(kDeepLc, ByteSink().S16(3).U16(1).U8(5).S8(-20).U16(0x0707).U8(7).bytes),
          Black()};
}

void AddDimensions(std::vector<HostileFlic>& out) {
  const std::uint16_t sides[] = {0, 1, 65535};
  for (const Setting& s : kSettings) {
    for (const std::uint16_t width : sides) {
      for (const std::uint16_t height : sides) {
        std::vector<Frame> records;
        for (const Chunk& chunk : ShortBodies()) records.push_back(FrameOf({chunk}));
        records.push_back(FrameOf({}));
        out.push_back({"Width" + std::to_string(width) + "Height" + std::to_string(height) + s.name,
                       Animation(s.magic, width, height, s.depth, records)});
      }
    }
  }
  for (const std::uint16_t height : {0, 65535}) {
    std::vector<Frame> records;
    for (const Chunk& chunk : ShortBodies()) records.push_back(FrameOf({chunk}));
    records.push_back(FrameOf({}));
    out.push_back({"VgaWidthHeight" + std::to_string(height), Animation(0xAF11, 320, height, 8, records)});
    out.push_back({"VgaHeightWidth" + std::to_string(height), Animation(0xAF11, height, 200, 8, records)});
  }
}

void AddLongPalettes(std::vector<HostileFlic>& out) {
  ByteSink many;
  many.U16(40);
  for (int packet = 0; packet < 40; ++packet)
    many.U8(0).U8(0).Append(Bytes(768, static_cast<std::uint8_t>(packet)));
  const Bytes full = FullPalette256(std::vector<std::uint8_t>(768, 50)).body;
  Bytes padded = full;
  padded.resize(2500, 0x3F);
  Chunk claimsMore = FullPalette256(std::vector<std::uint8_t>(768, 60));
  claimsMore.sizeOverride = 70000;
  for (const Setting& s : kSettings) {
    for (const std::uint16_t type : {kColor256, kColor64}) {
      const std::string suffix = std::to_string(type) + s.name;
      const Chunk after = EveryChunk(s)[2];
      out.push_back(
          {"PaletteOf40FullPackets" + suffix,
           Animation(s.magic, s.width, s.height, s.depth, {FrameOf({Raw(type, many.bytes), after}), {}})});
      out.push_back(
          {"PaletteBodyOf2500Bytes" + suffix,
           Animation(s.magic, s.width, s.height, s.depth, {FrameOf({Raw(type, padded), after}), {}})});
      Chunk claims = claimsMore;
      claims.type = type;
      out.push_back({"PaletteSizeBeyondTheFrame" + suffix,
                     Animation(s.magic, s.width, s.height, s.depth, {FrameOf({claims, after}), {}})});
    }
  }
}

// Rows whose packets reach far past 2 x width bytes, on every row of the frame.
void AddLongRows(std::vector<HostileFlic>& out) {
  for (const Setting& s : kSettings) {
    for (const std::uint16_t width : {std::uint16_t{1}, std::uint16_t{7}, s.width}) {
      const std::uint16_t w = s.magic == 0xAF11 ? s.width : width;
      ByteSink run, deepRun, flc, fli, deepLc;
      flc.S16(static_cast<std::int16_t>(s.height));
      fli.U16(0).U16(s.height);
      deepLc.S16(static_cast<std::int16_t>(s.height));
      for (std::uint16_t y = 0; y < s.height; ++y) {
        run.U8(4).S8(127).U8(1).S8(-128).Append(Bytes(128, 2)).S8(127).U8(3).S8(127).U8(4);
        deepRun.U8(3).S8(127).Append(Bytes(3, 1)).S8(-100).Append(Bytes(300, 2)).S8(127).Append(Bytes(3, 5));
        flc.U16(3).U8(255).S8(127).Append(Bytes(254, 6)).U8(255).S8(-128).U16(0x0808).U8(200).S8(-128).U16(9);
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
        deepLc.U16(2).U8(255).S8(127).Append(Bytes(381, 6)).U8(255).S8(-128).Append(Bytes(3, 7));
      }
      std::vector<Frame> records = {FrameOf({Raw(kByteRun, run.bytes)}),
                                    FrameOf({Raw(kDeltaFlc, flc.bytes)})};
      if (s.depth == 8) records.push_back(FrameOf({Raw(kDeltaFli, fli.bytes)}));
      if (s.depth != 8) records.push_back(FrameOf({Raw(kDeepBrun, deepRun.bytes)}));
      if (s.depth != 8) records.push_back(FrameOf({Raw(kDeepLc, deepLc.bytes)}));
      records.push_back(FrameOf({}));
      out.push_back({"RowsLongerThanTwiceWidth" + std::to_string(w) + s.name,
                     Animation(s.magic, w, s.height, s.depth, records)});
      if (s.magic == 0xAF11) break;
    }
  }
}

}  // namespace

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
