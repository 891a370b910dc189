// COLOR_256 and COLOR_64: changes to PaletteTable, which is then loaded into the DAC whole.
#include <algorithm>

#include "common/little_endian.h"
#include "viewer/decode/chunk_decoders.h"
#include "viewer/decode/chunk_types.h"
#include "viewer/decode/frame_data.h"

namespace {

constexpr std::uint32_t kPaletteBytes = sizeof(ViewerContext::PaletteTable);

// Applies the packets of a body held in PaletteChunkBuffer; nothing is read past its `length`
// bytes nor written past PaletteTable.
void ApplyPackets(ViewerContext& ctx, std::uint32_t length, bool eightBit) {
  const std::uint8_t* body = ctx.PaletteChunkBuffer;
  if (length < 2) return;
  std::uint16_t packets = LoadU16(body);
  std::uint32_t index = 2;
  std::uint32_t cursor = 0;  // component index into PaletteTable; skips accumulate
  for (; packets > 0 && index + 2 <= length; --packets) {
    cursor += 3u * body[index];
    const std::uint32_t changes = body[index + 1] == 0 ? 256u : body[index + 1];
    index += 2;
    const std::uint32_t components =
        std::min({3 * changes, length - index, cursor < kPaletteBytes ? kPaletteBytes - cursor : 0u});
    for (std::uint32_t i = 0; i < components; ++i) {
      const std::uint8_t value = body[index + i];
      // COLOR_256 components are 0..255, the DAC takes 0..63.
      ctx.PaletteTable[cursor + i] = eightBit ? static_cast<std::uint8_t>(value >> 2) : value;
    }
    index += 3 * changes;
    cursor += 3 * changes;
  }
}

void LoadDac(ViewerContext& ctx) {
  machine::VideoRegs regs;
  regs.ax = 0x1012;
  regs.bx = 0;
  regs.cx = 256;
  ctx.machine.VideoBios(regs, ctx.PaletteTable);
}

}  // namespace

void DecodePaletteChunk(ViewerContext& ctx) {
  const std::uint16_t bodyBytes = ctx.chunkHeader.bodyCount();
  const std::uint16_t stored = std::min(bodyBytes, kPaletteChunkBufferSize);
  // A body longer than the buffer is consumed whole; only its first part is parsed.
  FetchBlock(ctx, ctx.PaletteChunkBuffer, stored);
  if (stored < bodyBytes) SkipBytes(ctx, static_cast<std::uint16_t>(bodyBytes - stored));
  ApplyPackets(ctx, stored, ctx.chunkHeader.type() == kChunkColor256);
  LoadDac(ctx);
}
