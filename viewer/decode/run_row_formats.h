// The row routine of BYTE_RUN and DEEP_BRUN rows for a pixel format fixed at compile time.
#pragma once

#include <cstdint>
#include <cstring>

#include "viewer/decode/block_stores.h"
#include "viewer/decode/exact_runs.h"
#include "viewer/decode/frame_data.h"
#include "viewer/decode/masked_stores.h"
#include "viewer/decode/run_rows.h"
#include "viewer/records/context.h"

// The longest row decoded into the row buffer with slack (2,048 pixels of 4 bytes); a longer one,
// which no screen mode has, is decoded straight into its row by DecodeExactRuns.
inline constexpr std::uint32_t kSlackRowBytes = 8192;
// The bytes past the limit that a row buffer with slack takes: a block of 64 bytes.
inline constexpr std::uint32_t kRunSlackBytes = 64;

// One of the four formats of RunFormat, fixed at compile time: each has its own copy of the row
// routine's packet loop, with no test of the pixel size per packet.
template <std::uint16_t kValue, std::uint16_t kPixel>
struct FixedRunFormat {
  static constexpr std::uint16_t valueBytes = kValue;
  static constexpr std::uint16_t pixelBytes = kPixel;
};

// The factor that repeats a 3-byte pixel over 8 bytes: the pixel, the next and the next's first
// two bytes.
inline constexpr std::uint64_t kThreeByteSpread = 0x0001'0000'0100'0001u;

// FillOverlong's 32 bytes for 3-byte pixels: the pixel one load of the 4 bytes at `value` (a
// packet's value, of which at least 4 bytes are loaded), masked; its pattern one multiply by
// `spread` (kThreeByteSpread, which the caller keeps opaque: the compiler would spell the product
// as shifts and adds); and five stores of that pattern 6 bytes apart, each from a pixel's byte 0,
// where four from the pixel's three phases would take six more instructions.
[[gnu::always_inline]] inline void FillThreeByteRun(std::uint8_t* destination, const std::uint8_t* value,
                                                    std::uint64_t spread) {
  std::uint32_t first;
  std::memcpy(&first, value, 4);
  const std::uint64_t pattern = (first & 0x00FF'FFFFu) * spread;
  std::memcpy(destination, &pattern, 8);
  std::memcpy(destination + 6, &pattern, 8);
  std::memcpy(destination + 12, &pattern, 8);
  std::memcpy(destination + 18, &pattern, 8);
  std::memcpy(destination + 24, &pattern, 8);
}

// DecodeRunRowAs's stores, into the row buffer with slack in blocks of 32 bytes: a run or literal
// of up to kShortBytes bytes takes one block, a longer one a block at a time. A block may reach
// kBlockBytes - 1 bytes past the packet's bytes, and a literal's may read as far past its data.
template <class Format>
struct OverlongRunStores {
  static constexpr std::uint32_t kShortBytes = kOverlongBytes;
  static constexpr std::uint32_t kBlockBytes = kOverlongBytes;
  // BYTE_RUN's long runs (long rows of one colour) are filled straight into the row, by the
  // library's fill, after a copy of the bytes before them: through the row buffer they measured
  // 12 % slower on bands640x480x8. Wider pixels' long runs are rarer than the copies they add.
  static constexpr bool kLongRunsIntoRow = Format::pixelBytes == 1;
  std::uint64_t spread;  // the runs' factor, kept in a register by DecodeRunRowAs

  [[gnu::always_inline]] void ShortRun(std::uint8_t* destination, const std::uint8_t* value) const {
    if constexpr (Format::valueBytes == 3 && Format::pixelBytes == 3) {
      FillThreeByteRun(destination, value, spread);
    } else if constexpr (Format::pixelBytes == 1) {
      // The factor of bytes needs no register: the compiler's product is one multiply already.
      FillOverlong<1, 1>(destination, value);
    } else {
      FillOverlong<Format::valueBytes, Format::pixelBytes>(destination, value, spread);
    }
  }

  // `bytes` bytes, more than kShortBytes.
  [[gnu::always_inline]] void LongRun(std::uint8_t* destination, const std::uint8_t* value,
                                      std::uint32_t bytes) const {
    // For 3-byte pixels ten whole pixels a block.
    constexpr std::uint32_t kStep = Format::pixelBytes == 3 ? 30 : kOverlongBytes;
    for (std::uint32_t at = 0; at < bytes; at += kStep) ShortRun(destination + at, value);
  }

  // The first `bytes` bytes of a literal (3-byte values widened to 4 exactly).
  [[gnu::always_inline]] void Literal(std::uint8_t* destination, const std::uint8_t* values,
                                      std::uint32_t bytes) const {
    if constexpr (Format::valueBytes == Format::pixelBytes) {
      CopyOverlong(destination, values);
      for (std::uint32_t at = kOverlongBytes; at < bytes; at += kOverlongBytes)
        CopyOverlong(destination + at, values + at);
    } else {
      StoreLiteral(destination, values, RunFormat{Format::valueBytes, Format::pixelBytes}, bytes);
    }
  }
};

// One row record in one of the four formats. Its packets are decoded into a row buffer with
// slack (kRunSlackBytes past the limit) by `stores` (OverlongRunStores, or WideRunRow's), mostly
// one block store each (its pattern, or the literal's data and the bytes after it), whose extra
// bytes the packets after it write again or that lie past the bytes the row keeps. The exact
// bytes the packets reached below the limit then go to `row` in one copy, no more, so the rest of
// the row keeps what it held and `row` (the window, the display segment or LineBuffer) is only
// written, never read. The packets are taken so while they lie wholly in the loaded bytes, with a
// block after them; the rest go to DecodeExactRuns.
template <class Format, class Stores>
[[gnu::always_inline]] inline std::uint32_t DecodeRunRowAs(ViewerContext& ctx, std::uint8_t* row,
                                                           std::uint32_t limit, Stores stores) {
  constexpr std::uint32_t valueBytes = Format::valueBytes;
  constexpr std::uint32_t pixelBytes = Format::pixelBytes;
  constexpr RunFormat format{valueBytes, pixelBytes};
  std::uint32_t packets = FetchByte(ctx);
  if (limit > kSlackRowBytes) return DecodeExactRuns(ctx, row, limit, 0, packets, format);
  std::uint8_t slack[kSlackRowBytes + kRunSlackBytes];
  std::uint32_t column = 0;
  // `slack` holds the row's bytes from `pending` to `column`; with kLongRunsIntoRow, those since
  // the last long run, which went straight into the row. Copies them to the row, up to `to`.
  std::uint32_t pending = 0;
  auto flush = [&](std::uint32_t to) {
    if (to > pending) std::memcpy(row + pending, slack + pending, to - pending);
  };
  const std::uint8_t* const buffer = ctx.FrameDataBuffer;
  const std::uint8_t* p = buffer + ctx.reader.position;
  const std::uint8_t* const end = buffer + ctx.reader.fill;
  // A packet whose count byte lies at least this far below `fill` is loaded whole, whatever its
  // count, with the block after it that a literal's last block may read. Each kind keeps its own
  // branch and advance: one shared store and length step measured 6 to 10 % slower. A choice
  // without a branch (both stores, the kind selected by the count's sign) measured no faster on
  // 3-byte pixels and 5 to 20 % slower on 2-byte ones, with 64-byte blocks 15 % slower on both:
  // each packet's step then waits on its count's load and the select, where a predicted branch
  // steps over a run at once.
  constexpr std::uint32_t longest = 1 + kMostValues * valueBytes + Stores::kBlockBytes;
  for (; packets > 0 && column < limit && static_cast<std::uint32_t>(end - p) >= longest; --packets) {
    const auto count = static_cast<std::int8_t>(p[0]);
    std::uint8_t* const at = slack + column;
    if (count > 0) {
      const std::uint32_t bytes = static_cast<std::uint32_t>(count) * pixelBytes;
      if (bytes <= Stores::kShortBytes) {
        stores.ShortRun(at, p + 1);
      } else if constexpr (Stores::kLongRunsIntoRow) {
        flush(column);
        if (bytes <= limit - column) {
          FillPixelPattern<1, 1>(row + column, p + 1, bytes);  // more than 32 bytes: the library's fill
        } else {
          FillPixelsOutOfLine(row + column, p + 1, 1, limit - column);
        }
        pending = column + bytes;
      } else {
        stores.LongRun(at, p + 1, bytes < limit - column ? bytes : limit - column);
      }
      column += bytes;
      p += 1 + valueBytes;
    } else {
      const auto values = static_cast<std::uint32_t>(-count);
      const std::uint32_t bytes = values * pixelBytes;
      stores.Literal(at, p + 1, bytes < limit - column ? bytes : limit - column);
      column += bytes;
      p += 1 + values * valueBytes;
    }
  }
  flush(column < limit ? column : limit);
  ctx.reader.position = static_cast<std::int32_t>(p - buffer);
  if (packets > 0) column = DecodeExactRuns(ctx, row, limit, column, packets, format);
  return column;
}

// DecodeRunRowAs with OverlongRunStores, the runs' factor of 2- and 3-byte pixels in a register
// for the whole row (bytes keep the constant: OverlongRunStores::ShortRun).
template <class Format>
inline std::uint32_t DecodeRunRowAs(ViewerContext& ctx, std::uint8_t* row, std::uint32_t limit) {
  std::uint64_t spread = Format::pixelBytes == 3 ? kThreeByteSpread : kPixelSpread<Format::pixelBytes>;
  asm("" : "+r"(spread));
  return DecodeRunRowAs<Format>(ctx, row, limit, OverlongRunStores<Format>{spread});
}

#if defined(__x86_64__)
// DecodeRunRowAs for 2- and 3-byte pixels in blocks of 64 bytes, compiled for the masked stores'
// instructions and called only on a processor that has them (wide_run_rows.cpp).
[[ANIPAK_MASKED_STORES, gnu::noinline]] std::uint32_t WideRunRow(ViewerContext& ctx, std::uint8_t* row,
                                                                 std::uint32_t limit,
                                                                 std::uint16_t pixelBytes);
#endif

// DecodeRunRowAs for 3-byte values widened to 4 bytes, on 32-bit modes.
std::uint32_t DecodeWidenedRunRow(ViewerContext& ctx, std::uint8_t* row, std::uint32_t limit);
