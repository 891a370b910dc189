// Decoders of the published chunk formats for the writer's round-trip tests.
#include "tests/flicwriter/reference_decoder.h"

#include <cstring>
#include <stdexcept>

namespace reference {
namespace {

using flicwriter::Bytes;
using flicwriter::Picture;

// Cursor over a chunk body, which it only refers to, so the body must outlive the reader and the
// pointers from Take.
struct Reader {
  const Bytes& body;
  std::size_t position = 0;
  const std::uint8_t* Take(std::size_t n) {
    // position never passes the body size, so the subtraction cannot wrap, and a huge n is refused
    // without an overflowing sum.
    if (n > body.size() - position) throw std::out_of_range("read past the chunk body");
    position += n;
    return body.data() + position - n;
  }
  std::uint8_t U8() { return *Take(1); }
  std::int8_t S8() { return static_cast<std::int8_t>(U8()); }
  std::uint16_t U16() {
    const std::uint8_t* p = Take(2);
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
  }
  std::int16_t S16() { return static_cast<std::int16_t>(U16()); }
  // Each decoder ends with this call, so an encoder that writes surplus bytes fails even when the
  // picture is right.
  void ExpectEnd() const {
    if (position != body.size()) throw std::length_error("bytes left after the chunk body");
  }
};

// Stores count copies of a unit (repeat) or count consecutive units at byte column column of row.
struct RowWriter {
  Picture& picture;
  std::size_t row;
  std::size_t column = 0;
  void Store(const std::uint8_t* units, std::size_t unitSize, std::size_t count, bool repeat) {
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * picture.bytesPerPixel;
    // Rejects a store that would run into the next row, which would otherwise go unnoticed inside
    // the pixel buffer.
    if (row >= picture.height || column + count * unitSize > rowBytes)
      throw std::out_of_range("store past row");
    std::uint8_t* at = picture.Row(static_cast<std::uint16_t>(row)) + column;
    for (std::size_t i = 0; i < count; ++i)
      std::memcpy(at + i * unitSize, units + (repeat ? 0 : i * unitSize), unitSize);
    column += count * unitSize;
  }
};

// Delta packets: a positive count copies units, a negative count repeats one.
void DeltaPacket(Reader& in, RowWriter& out, std::size_t unitSize, std::size_t skipBytes) {
  // The skip is applied even when the count is 0, so such a packet only moves the column and reads
  // no data.
  out.column += in.U8() * skipBytes;
  const int count = in.S8();
  if (count > 0) out.Store(in.Take(count * unitSize), unitSize, count, false);
  if (count < 0) out.Store(in.Take(unitSize), unitSize, -count, true);
}

}  // namespace

// The sign of a count means the opposite of what it does in DeltaPacket: positive repeats one
// unit, negative copies units. Each row starts at column 0 with its own packet count.
void DecodeRunLength(const Bytes& body, Picture& picture, std::size_t unitSize) {
  Reader in{body};
  for (std::size_t y = 0; y < picture.height; ++y) {
    RowWriter out{picture, y};
    for (int packets = in.U8(); packets > 0; --packets) {
      const int count = in.S8();
      if (count > 0) out.Store(in.Take(unitSize), unitSize, count, true);
      if (count < 0) out.Store(in.Take(-count * unitSize), unitSize, -count, false);
    }
  }
  in.ExpectEnd();
}

void DecodeDeltaFli(const Bytes& body, Picture& picture) {
  Reader in{body};
  const std::size_t firstLine = in.U16();
  const std::size_t lineCount = in.U16();
  // Rows inside the range without changes still have a packet count byte of 0, so every row reads
  // at least one byte.
  for (std::size_t y = firstLine; y < firstLine + lineCount; ++y) {
    RowWriter out{picture, y};
    for (int packets = in.U8(); packets > 0; --packets) DeltaPacket(in, out, 1, 1);
  }
  in.ExpectEnd();
}

void DecodeLineCoded(const Bytes& body, Picture& picture, std::size_t unitSize, bool skipsInPixels) {
  Reader in{body};
  const int lineCount = in.S16();
  std::size_t y = 0;
  // line counts coded rows while y is the position in the picture; skips move y alone.
  for (int line = 0; line < lineCount; ++line, ++y) {
    std::uint16_t word = in.U16();
    // Words with the top bit set come before the packet count and may repeat; the first word
    // without it is the count.
    for (; word & 0x8000; word = in.U16()) {
      if (word & 0x4000) {
        // For example 0xFC18 is -1000 as a signed word, and 0x10000 - 0xFC18 = 1000.
        y += 0x10000 - word;  // a skip of -word rows
      } else {
        const std::uint8_t last = word & 0xFF;  // the last byte of an odd-width row
        RowWriter{picture, y, static_cast<std::size_t>(picture.width) * picture.bytesPerPixel - 1}.Store(
            &last, 1, 1, false);
      }
    }
    // Created only after the prefix words, because skips may have moved y.
    RowWriter out{picture, y};
    for (int packets = word; packets > 0; --packets)
      DeltaPacket(in, out, unitSize, skipsInPixels ? unitSize : 1);
  }
  in.ExpectEnd();
}

void DecodePalette(const Bytes& body, std::array<std::uint8_t, 768>& palette) {
  Reader in{body};
  std::size_t entry = 0;
  for (int packets = in.U16(); packets > 0; --packets) {
    entry += in.U8();
    const std::size_t written = in.U8();
    const std::size_t count = written == 0 ? 256 : written;
    // Checked before the copy: entry 200 with a count of 100 would need 900 bytes of the 768 and
    // throws.
    if ((entry + count) * 3 > palette.size()) throw std::out_of_range("palette entry past 255");
    std::memcpy(palette.data() + entry * 3, in.Take(count * 3), count * 3);
    // Moves past the entries just written, so the next skip is relative to them.
    entry += count;
  }
  in.ExpectEnd();
}

}  // namespace reference
