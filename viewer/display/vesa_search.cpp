// The VESA mode search: enumerating the BIOS's mode list, picking the last listed mode of the
// requested depth and resolution, setting it and recording its geometry in DisplayState.
#include "viewer/display/vesa_search.h"

#include <cstring>

#include "common/fixed_string.h"
#include "common/little_endian.h"
#include "common/pixel_size.h"
#include "viewer/shared/error_exit.h"

namespace {

constexpr std::uint16_t kVbeSuccess = 0x004F;
constexpr std::uint16_t kModeListEnd = 0xFFFF;
constexpr std::uint16_t kMaxModes = 128;
constexpr std::uint32_t kVbeBufferBytes = 512;
constexpr std::uint32_t kModeInfoBytes = 256;
// A ModeRecord: the 16-bit mode number, then the mode's information block.
constexpr std::uint32_t kModeRecordBytes = 2 + kModeInfoBytes;

// Offsets in the controller and mode information blocks.
constexpr std::uint32_t kVideoModePtr = 14;
constexpr std::uint32_t kControllerInfoBytes = 20;
constexpr std::uint32_t kWinGranularity = 4;
constexpr std::uint32_t kBytesPerScanLine = 16;
constexpr std::uint32_t kXResolution = 18;
constexpr std::uint32_t kYResolution = 20;
constexpr std::uint32_t kBitsPerPixel = 25;

// A heap block of `bytes`; an exhausted heap is run-time error 203.
std::uint8_t* AllocateOrFail(ViewerContext& ctx, std::uint32_t bytes) {
  return static_cast<std::uint8_t*>(machine::AllocateOrFail(ctx.machine, bytes));
}

std::uint8_t* AllocateZeroed(ViewerContext& ctx, std::uint32_t bytes) {
  std::uint8_t* block = AllocateOrFail(ctx, bytes);
  std::memset(block, 0, bytes);
  return block;
}

// Word `index` of the list at the far pointer `list`; the offset wraps inside its segment as a
// real-mode index does. False when the word lies outside the machine's memory.
bool ReadModeListWord(ViewerContext& ctx, std::uint32_t list, std::uint16_t index, std::uint16_t& word) {
  const std::uint16_t offset = static_cast<std::uint16_t>((list & 0xFFFF) + 2 * index);
  const std::uint8_t* p = ctx.machine.ResolveFar((list & 0xFFFF0000u) | offset, 2);
  if (p == nullptr) return false;
  word = LoadU16(p);
  return true;
}

// Reads the mode numbers up to the end mark, at most kMaxModes of them; a list running into
// memory that does not exist ends there.
std::uint16_t ReadModeList(ViewerContext& ctx, std::uint32_t list, std::uint16_t (&numbers)[kMaxModes]) {
  std::uint16_t count = 0;
  while (count < kMaxModes) {
    std::uint16_t word = 0;
    if (!ReadModeListWord(ctx, list, count, word) || word == kModeListEnd) break;
    numbers[count++] = word;
  }
  return count;
}

std::uint8_t* ModeRecordAt(std::uint8_t* table, std::uint16_t index) {
  return table + kModeRecordBytes * index;
}

// Fills the information block of record `index`. The call's status is not examined: a mode the
// BIOS does not describe keeps a block of zeros, which matches no request.
void LoadModeInfo(ViewerContext& ctx, std::uint8_t* table, std::uint16_t index) {
  std::uint8_t* record = ModeRecordAt(table, index);
  std::uint8_t* buffer = AllocateZeroed(ctx, kVbeBufferBytes);
  VbeCall(ctx, 0x01, 0, LoadU16(record), 0, buffer);
  std::memcpy(record + 2, buffer, kModeInfoBytes);
  ctx.machine.Free(buffer);
}

bool ModeMatches(const std::uint8_t* info, std::uint16_t bitsPerPixel, std::uint16_t width,
                 std::uint16_t height) {
  return info[kBitsPerPixel] == bitsPerPixel && LoadU16(info + kXResolution) == width &&
         LoadU16(info + kYResolution) == height;
}

// The pixel sizes the viewer plays on; any other ends the program with "bad pixel size:".
std::uint16_t BytesPerPixelFor(ViewerContext& ctx, std::uint8_t bitsPerPixel) {
  if (bitsPerPixel == 8 || bitsPerPixel == 15 || bitsPerPixel == 16 || bitsPerPixel == 24 ||
      bitsPerPixel == 32) {
    return BytesPerPixelOf(bitsPerPixel);
  }
  FixedString line("bad pixel size:");
  line.AppendDecimal(bitsPerPixel);
  ctx.machine.WriteLine(line);
  ExitWithError(ctx.machine);
}

}  // namespace

bool VbeCall(ViewerContext& ctx, std::uint8_t function, std::uint16_t bx, std::uint16_t cx, std::uint16_t dx,
             std::uint8_t* buffer) {
  machine::VideoRegs regs;
  regs.ax = static_cast<std::uint16_t>(0x4F00 | function);
  regs.bx = bx;
  regs.cx = cx;
  regs.dx = dx;
  ctx.machine.VideoBios(regs, buffer);
  return regs.ax == kVbeSuccess;
}

bool FindVesaMode(ViewerContext& ctx, std::uint16_t bitsPerPixel, std::uint16_t width, std::uint16_t height) {
  DisplayState& d = ctx.display;

  std::uint8_t* block = AllocateZeroed(ctx, kVbeBufferBytes);
  const bool controllerOk = VbeCall(ctx, 0x00, 0, 0, 0, block);
  std::uint8_t controllerInfo[kControllerInfoBytes];
  std::memcpy(controllerInfo, block, kControllerInfoBytes);
  if (std::memcmp(controllerInfo, "VESA", 4) != 0) {
    ctx.machine.Free(block);
    return false;
  }

  // The list may lie inside the controller block, so it is copied out before the block goes.
  std::uint16_t numbers[kMaxModes];
  const std::uint16_t count = ReadModeList(ctx, LoadU32(controllerInfo + kVideoModePtr), numbers);
  std::uint8_t* table = count == 0 ? nullptr : AllocateOrFail(ctx, kModeRecordBytes * count);
  for (std::uint16_t i = 0; i < count; ++i) StoreU16(ModeRecordAt(table, i), numbers[i]);
  ctx.machine.Free(block);

  bool found = false;
  for (std::uint16_t i = 0; i < count; ++i) LoadModeInfo(ctx, table, i);
  // The whole table is scanned: of several matching modes the last one listed wins.
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::uint8_t* record = ModeRecordAt(table, i);
    if (!ModeMatches(record + 2, bitsPerPixel, width, height)) continue;
    std::memcpy(d.ChosenModeInfo, record + 2, kModeInfoBytes);
    d.ChosenMode = LoadU16(record);
    found = true;
  }
  if (table != nullptr) ctx.machine.Free(table);
  if (!found) return false;

  VbeCall(ctx, 0x02, d.ChosenMode, 0, 0, nullptr);
  if (!controllerOk) return false;

  d.LastBank = 255;
  const std::uint16_t granularity = LoadU16(d.ChosenModeInfo + kWinGranularity);
  if (granularity == 0) ctx.machine.RunError(200);
  d.GranulesPerBank = static_cast<std::uint16_t>(64 / granularity);
  d.BytesPerPixel = BytesPerPixelFor(ctx, d.ChosenModeInfo[kBitsPerPixel]);
  d.BytesPerLine = LoadU16(d.ChosenModeInfo + kBytesPerScanLine);
  d.Window = ctx.machine.WindowA();
  return true;
}
