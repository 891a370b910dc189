// The packets of a DELTA_FLC or DEEP_LC row on the SVGA path: how they are read (straight out
// of FrameDataBuffer or through the reader) and how their units land in the banked window.
#pragma once

#include <cstdint>
#include <cstring>

#include "common/little_endian.h"
#include "viewer/decode/block_stores.h"
#include "viewer/decode/frame_data.h"
#include "viewer/decode/length_bits_copy.h"
#include "viewer/decode/masked_stores.h"
#include "viewer/display/banking.h"
#include "viewer/records/context.h"

// The unit of a delta body: the bytes one unit takes in the file and on the screen, and the
// bytes a columnSkip of 1 passes over.
template <int kFile, int kStored, int kSkip>
struct DeltaUnit {
  static constexpr std::int32_t kFileBytes = kFile;
  static constexpr std::int32_t kStoredBytes = kStored;
  static constexpr std::int32_t kSkipBytes = kSkip;
};
using FlcWord = DeltaUnit<2, 2, 1>;     // DELTA_FLC at every depth: 16-bit words, skips in bytes
using DeepPixel2 = DeltaUnit<2, 2, 2>;  // DEEP_LC at 2 bytes per pixel
using DeepPixel3 = DeltaUnit<3, 3, 3>;  // DEEP_LC at 3 bytes per pixel
using DeepPixel4 = DeltaUnit<3, 4, 4>;  // DEEP_LC at 4 bytes per pixel: 3 file bytes and a 0

// Writes `units` units into consecutive bytes at `destination`, the i-th from source + i units
// (a literal run) or each from `source` (a repeated unit), and stops after `room` bytes.
// kUncut: `room` is at least the units' bytes.
template <class U, bool kRepeat, bool kUncut = false>
inline void WriteUnits(std::uint8_t* destination, const std::uint8_t* source, std::int32_t units,
                       std::int32_t room) {
  const std::int32_t bytes = units * U::kStoredBytes;
  const auto stored = static_cast<std::uint32_t>(bytes < room ? bytes : room);
  if constexpr (kRepeat) {
    FillPixelPattern<U::kFileBytes, U::kStoredBytes, kUncut>(destination, source, stored);
  } else if constexpr (U::kFileBytes == U::kStoredBytes) {
    CopyBytes(destination, source, stored);
  } else {
    WidenPixels(destination, source, stored);
  }
}

// Where the stores of one row go. Every target keeps `column` (bytes from the row's first
// byte) and clips at `limit`, the row's width in bytes: bytes past the frame's right edge are
// consumed but not stored. Columns only grow within a row, so once `column` reaches `limit`
// nothing more of the row is stored. Each target also gives the unit's bytes in the file and the
// bytes a columnSkip of 1 passes over.

// A row that lies in one bank: block copies and fills at the row's window offset.
template <class U>
struct InBankRow {
  using Unit = U;
  std::uint8_t* base;  // the row's byte 0 in the window
  std::int32_t limit;
  std::int32_t column = 0;

  static constexpr std::int32_t FileBytes() { return U::kFileBytes; }
  static constexpr std::int32_t SkipBytes() { return U::kSkipBytes; }
  void Skip(std::int32_t bytes) { column += bytes; }
  template <bool kRepeat>
  [[gnu::always_inline]] inline void Put(const std::uint8_t* source, std::int32_t units) {
    const std::int32_t bytes = units * U::kStoredBytes;
    // Most stores end before the limit: their length is then a whole number of units, which the
    // stores' tests of the last byte can rely on.
    if (bytes <= limit - column) {
      WriteUnits<U, kRepeat, true>(base + column, source, units, bytes);
      column += bytes;
      return;
    }
    if (column < limit) WriteUnits<U, kRepeat>(base + column, source, units, limit - column);
    column += bytes;
  }
};

// The bytes of a unit, for a target that takes them at run time.
struct UnitSizes {
  std::int32_t fileBytes;
  std::int32_t storedBytes;  // fileBytes, or 4 for 3 file bytes and a byte 0
  std::int32_t skipBytes;
};

template <class U>
inline constexpr UnitSizes kUnitSizes{U::kFileBytes, U::kStoredBytes, U::kSkipBytes};

// The stores of ShortPackets: the first `bytes` bytes of a literal at `data`, or of the unit at
// `data` repeated, at `destination`, without a branch on the kind or (up to 63 bytes) the length.

// One move per bit of the length (CopyByLengthBits), from the literal's bytes or from 64 bytes of
// the repeated unit's pattern on the stack, the source chosen by a mask; units of 1 or 2 bytes
// fixed at compile time, up to 63 bytes: a longer packet goes to the row's Put.
template <class U>
struct LengthBitsStores {
  static constexpr bool kEveryLength = false;
  [[gnu::always_inline]] void Store(std::uint8_t* destination, const std::uint8_t* data, bool repeat,
                                    std::uint32_t bytes) const {
    constexpr std::int32_t kUnit = U::kFileBytes;
    alignas(16) std::uint8_t pattern[64];
    alignas(16) std::uint8_t spill[32];
    FillOverlong<kUnit, kUnit>(pattern, data);
    FillOverlong<kUnit, kUnit>(pattern + 32, data);
    // The source chosen by a mask, not a branch: the compiler would otherwise fill the pattern
    // only for repeats, behind a branch on the packet's kind.
    const auto literal = reinterpret_cast<std::uintptr_t>(data);
    const auto repeated = reinterpret_cast<std::uintptr_t>(pattern);
    std::uintptr_t mask = -static_cast<std::uintptr_t>(repeat);
    asm("" : "+r"(mask));
    const auto* source = reinterpret_cast<const std::uint8_t*>(literal ^ ((literal ^ repeated) & mask));
    CopyByLengthBits<kUnit % 2 != 0>(destination, source, bytes, spill);
  }
};

#if defined(__x86_64__)
// Byte-masked loads and stores of 64 bytes at a time (63 for 3-byte units: a whole number of
// them), of the literal's bytes or the repeated unit's (Units: SmallUnits or ThreeByteUnits),
// chosen by a mask: no byte read or written past the packet's but the 4 bytes at its data's
// start. One store for a packet of up to 64 bytes, seven for the longest.
template <class Units>
struct MaskedStores {
  static constexpr bool kEveryLength = true;
  Units units;

  [[ANIPAK_MASKED_STORES]] void Store(std::uint8_t* destination, const std::uint8_t* data, bool repeat,
                                      std::uint32_t bytes) const {
    constexpr std::uint32_t kStep = Units::kStep;
    const __m512i pattern = units.Of(data);
    for (std::uint32_t done = 0;; done += kStep) {
      const std::uint32_t left = bytes - done;
      const std::uint32_t now = left < 64 ? left : 64;
      const __m512i literal = LoadFirstBytes(data + done, repeat ? 0 : now);  // a repeat's data is one unit
      StoreFirstBytes(destination + done, ChooseBlock(repeat, literal, pattern), now);
      if (left <= kStep) return;
    }
  }
};
#endif

// The sizes of ShortPackets' units: a unit's bytes and those of its skip, fixed at compile time
// (FixedUnit) or powers of two taken at run time (ShiftedUnit), which a shift, not a multiply,
// turns into bytes: the next packet's start waits on the literal's length.
template <class U>
struct FixedUnit {
  static constexpr std::int32_t FileBytes() { return U::kFileBytes; }
  static constexpr std::int32_t Bytes(std::int32_t units) { return units * U::kFileBytes; }
  static constexpr std::int32_t SkipBytes(std::int32_t skip) { return skip * U::kSkipBytes; }
};
struct ShiftedUnit {
  std::int32_t fileShift;  // a unit of 1 << fileShift bytes
  std::int32_t skipShift;  // a skip of 1 passes over 1 << skipShift bytes

  std::int32_t FileBytes() const { return 1 << fileShift; }
  std::int32_t Bytes(std::int32_t units) const { return units << fileShift; }
  std::int32_t SkipBytes(std::int32_t skip) const { return skip << skipShift; }
};

// Direct decoding of a row in one piece of memory whose units are stored as they are in the file:
// a packet is stored by `stores` without a branch on its kind or (up to 63 bytes) its length, or,
// longer than 63 bytes where `stores` takes no longer ones, by the row's Put. Stops before a
// packet that reaches the row's limit or starts less than a whole literal below `end` (the stores
// read up to 64 bytes behind its count). Returns the packets left.
template <class Row, class Unit, class Stores>
[[gnu::always_inline]] inline std::int32_t ShortPackets(Row& target, Unit unit, const Stores& stores,
                                                        const std::uint8_t*& p, const std::uint8_t* end,
                                                        std::int32_t packets) {
  const std::int32_t longest = 2 + 127 * unit.FileBytes();
  Row row = target;
  const std::uint8_t* q = p;
  for (; packets > 0 && end - q >= longest; --packets) {
    const std::int32_t start = row.column + unit.SkipBytes(q[0]);
    const auto count = static_cast<std::int8_t>(q[1]);
    const bool repeat = count < 0;
    const std::int32_t units = repeat ? -count : count;
    const std::int32_t bytes = unit.Bytes(units);
    if (start + bytes > row.limit) break;
    if constexpr (!Stores::kEveryLength) {
      if (bytes > 63) {
        row.column = start;
        if (repeat) {
          row.template Put<true>(q + 2, units);
        } else {
          row.template Put<false>(q + 2, units);
        }
        q += 2 + (repeat ? unit.FileBytes() : bytes);
        continue;
      }
    }
    stores.Store(row.base + start, q + 2, repeat, static_cast<std::uint32_t>(bytes));
    row.column = start + bytes;
    q += 2 + (repeat ? unit.FileBytes() : bytes);
  }
  target = row;
  p = q;
  return packets;
}

#if defined(__x86_64__)
// A row in one piece of memory as the masked stores see it: bytes, whatever its units.
struct MaskedRow {
  std::uint8_t* base;
  std::int32_t limit;
  std::int32_t column;
};

// ShortPackets with MaskedStores, compiled for the instructions they use (masked_packets.cpp):
// one copy for units of 1 and 2 bytes, their sizes taken at run time, one for 3-byte units.
[[ANIPAK_MASKED_STORES, gnu::noinline]] std::int32_t MaskedShortPackets(MaskedRow& target, UnitSizes unit,
                                                                        const std::uint8_t*& p,
                                                                        const std::uint8_t* end,
                                                                        std::int32_t packets);
#endif

// Rows whose short packets ShortPackets takes, on x86-64: with masked stores those of whole units
// stored as they are in the file (DELTA_FLC's words, DELTA_FLI's bytes, DEEP_LC's 2- and 3-byte
// pixels); without, by the bits of their lengths, only DELTA_FLC's, whose packets mix kinds and
// short lengths (DEEP_LC's are mostly repeats, whose branches a predictor learns, and DELTA_FLI's
// measured faster on one file and slower on another: both keep their smaller code). The
// conditional moves of x86-64 make the choices; the DOS program's 386 code (in DOSBox, which
// charges by the instruction) and WebAssembly ran the bits' stores at half and at three quarters
// the speed of the branches.
template <class Row>
inline constexpr bool kTakesMaskedPackets = false;
template <class Row>
inline constexpr bool kTakesShortPackets = false;
#if defined(__x86_64__)
template <class U>
inline constexpr bool kTakesMaskedPackets<InBankRow<U>> = U::kFileBytes == U::kStoredBytes;
template <>
inline constexpr bool kTakesShortPackets<InBankRow<FlcWord>> = true;
#endif

// The short packets at the start of a direct row, by the processor's masked stores where it has
// them (ViewerContext::maskedStores), else by the bits of their lengths where the row takes them.
template <class Row>
[[gnu::always_inline]] inline std::int32_t TakeShortPackets(const ViewerContext& ctx, Row& target,
                                                            const std::uint8_t*& p, const std::uint8_t* end,
                                                            std::int32_t packets) {
#if defined(__x86_64__)
  if constexpr (kTakesMaskedPackets<Row>) {
    if (ctx.maskedStores) {
      MaskedRow row{target.base, target.limit, target.column};
      packets = MaskedShortPackets(row, kUnitSizes<typename Row::Unit>, p, end, packets);
      target.column = row.column;
      return packets;
    }
  }
  if constexpr (kTakesShortPackets<Row>) {
    return ShortPackets(target, FixedUnit<FlcWord>{}, LengthBitsStores<FlcWord>{}, p, end, packets);
  }
#endif
  (void)ctx, (void)target, (void)p, (void)end;
  return packets;
}

// The part of a row target shared by those that take the unit's sizes at run time.
struct SizedRow {
  std::int32_t limit;
  UnitSizes unit;
  std::int32_t column = 0;

  std::int32_t FileBytes() const { return unit.fileBytes; }
  std::int32_t SkipBytes() const { return unit.skipBytes; }
  void Skip(std::int32_t bytes) { column += bytes; }
};

// A row in one piece of memory on the reader path: the stores of InBankRow, the unit's sizes taken
// at run time, one copy for every unit (the reader path takes the rows near the end of a load,
// and on the VGA path the DELTA_FLC rows).
struct WindowRow : SizedRow {
  std::uint8_t* base;

  template <bool kRepeat>
  void Put(const std::uint8_t* source, std::int32_t units) {
    const std::int32_t bytes = units * unit.storedBytes;
    if (column < limit) {
      const auto stored = static_cast<std::uint32_t>(bytes < limit - column ? bytes : limit - column);
      if constexpr (kRepeat) {
        FillPixelsOutOfLine(base + column, source, static_cast<std::uint32_t>(unit.storedBytes), stored);
      } else {
        StorePixels(base + column, source, unit.fileBytes != unit.storedBytes, stored);
      }
    }
    column += bytes;
  }
};

// The target of the reader path for a row: a row in one bank (or in the display segment) as a
// WindowRow, any other as it is.
template <class U>
inline WindowRow ForReader(InBankRow<U>& row) {
  return WindowRow{{row.limit, kUnitSizes<U>, row.column}, row.base};
}
template <class Row>
inline Row ForReader(Row& row) {
  return row;
}

// A row that crosses a bank boundary (or lies outside the frame, with `limit` 0): a packet's
// bytes are placed at their screen address, split where they cross a boundary. One form serves
// every unit size: such rows are few, one or none per bank.
struct PlacedRow : SizedRow {
  ViewerContext* ctx;
  std::uint32_t address;  // screen address of the row's byte 0

  template <bool kRepeat>
  void Put(const std::uint8_t* source, std::int32_t units) {
    if (unit.fileBytes == unit.storedBytes) {
      PutSpans(source, units, kRepeat);
    } else {
      PutUnits(source, units, kRepeat ? 0 : unit.fileBytes);
    }
  }

 private:
  // Whole units of 1, 2 and 3 bytes: the bytes a repeat stores at a time.
  static constexpr std::int32_t kPatternBytes = 48;

  // Units stored as they are in the file: a literal's bytes in one span, a repeat's in spans of a
  // pattern of whole units, each up to the limit. Through the pixel writers unit by unit they took
  // a tenth of a 24-bit delta frame's time, one row in 34.
  void PutSpans(const std::uint8_t* source, std::int32_t units, bool repeat) {
    const std::int32_t end = column + units * unit.storedBytes;
    std::uint8_t pattern[kPatternBytes];
    std::int32_t span = end - column;
    if (repeat) {
      FillPixelsOutOfLine(pattern, source, static_cast<std::uint32_t>(unit.storedBytes), kPatternBytes);
      source = pattern;
      span = kPatternBytes;
    }
    while (column < end && column < limit) {
      const std::int32_t left = (end < limit ? end : limit) - column;
      const std::int32_t bytes = span < left ? span : left;
      PutBytesAt(*ctx, address + static_cast<std::uint32_t>(column), source,
                 static_cast<std::uint16_t>(bytes));
      column += bytes;
    }
    column = end;
  }

  // The i-th unit from source + i * step, 3 file bytes widened to 4.
  void PutUnits(const std::uint8_t* source, std::int32_t units, std::int32_t step) {
    std::uint8_t stored[4] = {};  // the byte after 3 file bytes stays 0
    for (std::int32_t i = 0; i < units && column < limit; ++i, column += unit.storedBytes) {
      std::memcpy(stored, source + i * step, static_cast<std::size_t>(unit.fileBytes));
      const std::int32_t room = limit - column;
      PutBytesAt(*ctx, address + static_cast<std::uint32_t>(column), stored,
                 static_cast<std::uint16_t>(room < unit.storedBytes ? room : unit.storedBytes));
    }
  }
};

// A row that crosses a bank boundary, written as a run writer that keeps (CurrentBank,
// windowOffset): used by the direct path of DEEP_LC at 2 bytes per pixel.
struct RunWriterRow {
  ViewerContext* ctx;
  std::uint32_t windowOffset;  // 0..65535
  std::int32_t limit;
  std::int32_t column = 0;

  static constexpr std::int32_t FileBytes() { return 2; }
  static constexpr std::int32_t SkipBytes() { return 2; }
  void Skip(std::int32_t bytes) {
    column += bytes;
    if (column >= limit) return;  // nothing more is stored in this row
    windowOffset += static_cast<std::uint32_t>(bytes);
    DisplayState& d = ctx->display;
    if (windowOffset > 0xFFFF) {
      windowOffset &= 0xFFFF;
      d.CurrentBank = static_cast<std::uint16_t>(d.CurrentBank + 1);
    }
    SelectBank(*ctx, d.CurrentBank);
  }
  // The units' bytes up to the limit (the last unit perhaps cut to one byte), as block stores on
  // either side of the window's end; the window steps to the next bank as soon as a store
  // reaches its end.
  template <bool kRepeat>
  void Put(const std::uint8_t* source, std::int32_t units) {
    if (column >= limit) return;
    const std::int32_t room = limit - column;
    const std::int32_t whole = units * 2;
    const auto total = static_cast<std::uint32_t>(whole < room ? whole : room);
    column += whole < room ? whole : (room + 1) & ~1;  // whole units
    const std::uint32_t first = total < 0x10000 - windowOffset ? total : 0x10000 - windowOffset;
    Store<kRepeat>(ctx->display.Window + windowOffset, source, 0, first);
    windowOffset += first;
    if (windowOffset < 0x10000) return;
    windowOffset = total - first;
    StepBank(*ctx);
    Store<kRepeat>(ctx->display.Window, source, first, total - first);
  }

 private:
  // `bytes` bytes of the units' bytes from byte `from` on: the literal's, or the repeated
  // element's, continued in its phase.
  template <bool kRepeat>
  static void Store(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t from,
                    std::uint32_t bytes) {
    if constexpr (kRepeat) {
      const std::uint32_t low = from % 2;
      FillWordPattern(destination, static_cast<std::uint16_t>(source[low] | source[1 - low] << 8), bytes);
    } else {
      CopyBytes(destination, source + from, bytes);
    }
  }
};

// Reader path: `bytes` bytes of packet data, in FrameDataBuffer when they are all loaded,
// otherwise fetched (around a refill) into LineBuffer.
inline const std::uint8_t* TakeBytes(ViewerContext& ctx, std::int32_t bytes) {
  FrameReader& r = ctx.reader;
  if (LoadedBytesLeft(r) >= bytes) {
    const std::uint8_t* data = ctx.FrameDataBuffer + r.position;
    r.position += bytes;
    return data;
  }
  FetchBlock(ctx, ctx.LineBuffer, static_cast<std::uint16_t>(bytes));
  return ctx.LineBuffer;
}

// Data bytes that follow a packet's runCount, in units of `fileBytes`.
inline std::int32_t PacketDataBytes(std::int8_t runCount, std::int32_t fileBytes) {
  if (runCount > 0) return runCount * fileBytes;
  return runCount < 0 ? fileBytes : 0;
}

// Stores one packet and returns the bytes of data it took: one test of runCount both picks the
// store and gives the packet's length.
template <class Row>
[[gnu::always_inline]] inline std::int32_t PutPacket(Row& target, std::uint8_t columnSkip,
                                                     std::int8_t runCount, const std::uint8_t* data) {
  target.Skip(columnSkip * target.SkipBytes());
  if (runCount > 0) {
    target.template Put<false>(data, runCount);
    return runCount * target.FileBytes();
  }
  if (runCount < 0) {
    target.template Put<true>(data, -runCount);
    return target.FileBytes();
  }
  return 0;
}

// Direct decoding: packets straight out of FrameDataBuffer while each one lies wholly below
// `fill`. Returns the number of packets left for the reader (0 when the row is done). The loop
// works on a copy of the row, which the stores (bytes, which may alias anything) cannot change,
// so that its column stays in a register.
template <class Row>
[[gnu::always_inline]] inline std::int32_t DirectPackets(ViewerContext& ctx, Row& row, std::int32_t packets) {
  Row target = row;
  const std::uint8_t* p = ctx.FrameDataBuffer + ctx.reader.position;
  const std::uint8_t* const end = ctx.FrameDataBuffer + ctx.reader.fill;
  // A packet that starts at least this far below `fill` lies wholly in the loaded bytes, whatever
  // its count (a literal of at most 127 units); only one nearer the end needs its length tested.
  constexpr std::int32_t kMostUnits = 127;
  const std::int32_t fileBytes = target.FileBytes();
  const std::int32_t longest = 2 + kMostUnits * fileBytes;
  packets = TakeShortPackets(ctx, target, p, end, packets);
  for (; packets > 0; --packets) {
    const std::int32_t left = static_cast<std::int32_t>(end - p);
    if (left < longest) {
      if (left < 2) break;
      if (left < 2 + PacketDataBytes(static_cast<std::int8_t>(p[1]), fileBytes)) break;
    }
    p += 2 + PutPacket(target, p[0], static_cast<std::int8_t>(p[1]), p + 2);
  }
  row = target;
  ctx.reader.position = static_cast<std::int32_t>(p - ctx.FrameDataBuffer);
  return packets;
}

// The reader path: kept out of line, one copy per kind of target (ForReader).
template <class Row>
[[gnu::noinline]] void ReaderPackets(ViewerContext& ctx, Row target, std::int32_t packets) {
  for (; packets > 0; --packets) {
    const std::uint8_t columnSkip = FetchByte(ctx);
    const std::int8_t runCount = static_cast<std::int8_t>(FetchByte(ctx));
    const std::int32_t dataBytes = PacketDataBytes(runCount, target.FileBytes());
    PutPacket(target, columnSkip, runCount, dataBytes > 0 ? TakeBytes(ctx, dataBytes) : nullptr);
  }
}

// The packets of one row in the chosen fetch mode; a direct row whose packets run past `fill`
// finishes through the reader.
template <class Row>
[[gnu::always_inline]] inline void DecodePackets(ViewerContext& ctx, Row& target, std::int32_t packets,
                                                 bool direct) {
  if (direct) packets = DirectPackets(ctx, target, packets);
  if (packets > 0) ReaderPackets(ctx, ForReader(target), packets);
}

// DecodePackets for a PlacedRow: one copy for every unit.
void DecodePlacedPackets(ViewerContext& ctx, PlacedRow& target, std::int32_t packets, bool direct);

// DecodePackets for a RunWriterRow, on the direct path of the few rows that cross a bank boundary.
void DecodeRunWriterPackets(ViewerContext& ctx, RunWriterRow& target, std::int32_t packets, bool direct);

// Bytes of an animation row that are stored: the frame's width, never more than a screen line.
inline std::int32_t DeltaRowLimit(const ViewerContext& ctx) {
  const std::int32_t frameBytes =
      static_cast<std::int32_t>(ctx.flicHeader.width()) * ctx.display.BytesPerPixel;
  return frameBytes < ctx.display.BytesPerLine ? frameBytes : ctx.display.BytesPerLine;
}

inline std::uint32_t DeltaRowAddress(const ViewerContext& ctx, std::int32_t row) {
  return FrameStartAddress(ctx.display) + static_cast<std::uint32_t>(row) * ctx.display.BytesPerLine;
}

// Decodes one counted row: selects its bank and writes its packets with block operations when
// the row lies in one bank, unit by unit (or, with kRunWriter on the direct path, as a run
// writer) when it crosses a boundary. Rows below the frame are consumed without a store.
template <class U, bool kRunWriter>
[[gnu::always_inline]] inline void DecodeDeltaRow(ViewerContext& ctx, std::int32_t row, std::int32_t packets,
                                                  bool direct) {
  if (row >= ctx.flicHeader.height()) {
    PlacedRow outside{{0, kUnitSizes<U>}, &ctx, 0};
    DecodePlacedPackets(ctx, outside, packets, direct);
    return;
  }
  const std::uint32_t address = DeltaRowAddress(ctx, row);
  const std::int32_t limit = DeltaRowLimit(ctx);
  SelectBank(ctx, static_cast<std::uint16_t>(address >> 16));
  if (RowFitsInBank(ctx.display, address)) {
    InBankRow<U> target{ctx.display.Window + (address & 0xFFFF), limit};
    DecodePackets(ctx, target, packets, direct);
    return;
  }
  if constexpr (kRunWriter) {
    static_assert(U::kFileBytes == 2 && U::kStoredBytes == 2, "the run writer places 2-byte elements");
    if (direct) {
      RunWriterRow target{&ctx, address & 0xFFFF, limit};
      DecodeRunWriterPackets(ctx, target, packets, direct);
      return;
    }
  }
  PlacedRow target{{limit, kUnitSizes<U>}, &ctx, address};
  DecodePlacedPackets(ctx, target, packets, direct);
}

// DecodeDeepLc at 4 bytes per pixel (3 file bytes and a 0), for 32-bit modes.
void DecodeDeepLcWidened(ViewerContext& ctx);
