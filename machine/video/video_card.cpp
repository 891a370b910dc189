/*
 * Answers INT 10h calls by changing one shared screen state: mode, sizes, palette and window
 * start. Call logs the registers and dispatches on AH, VESA calls go on through Vbe, and both
 * kinds of mode set end in SetScreen. Pixels bypass Call: the program writes them through the
 * pointer from WindowA, and a presenter reads them through Memory and Dac. WindowA and the
 * writable Memory record how far the bytes were exposed, and SetScreen clears only that far. Under
 * AddressSanitizer the guard follows the window at each move.
 */
#include "machine/video/video_card.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include <algorithm>
#include <cstring>

#include "common/little_endian.h"
#include "machine/dos/real_mode_memory.h"
#include "machine/video/default_palette.h"
#include "machine/video/vbe_blocks.h"

namespace machine {

namespace {

constexpr std::uint32_t kWindowBytes = 65536;
// AL = 4Fh says the function exists and AH = 0 that it succeeded; 014Fh is a known function that
// failed, and 0100h lacks the 4Fh, so the function counts as unsupported.
constexpr std::uint16_t kVbeSuccess = 0x004F;
constexpr std::uint16_t kVbeFailed = 0x014F;
constexpr std::uint16_t kVbeUnsupported = 0x0100;
// In the video ROM: the OEM string first, the mode list behind it.
constexpr std::uint16_t kOemStringOffset = 0x0000;
// Leaves 256 bytes for the OEM string, which takes 24 with its closing zero.
constexpr std::uint16_t kRomModeListOffset = 0x0100;
constexpr char kOemString[] = "ANIPAK emulated VGA/VBE";

// Segment in the high word, offset in the low: A000h and 0010h give A0000010h.
std::uint32_t Far(std::uint16_t segment, std::uint16_t offset) {
  return std::uint32_t{segment} << 16 | offset;
}

}  // namespace

// The extra window of slack lets a window that starts just below the end of the card's memory
// still have 65,536 bytes behind it. memoryBytes_ is declared before memory_, so it is ready when
// the block is allocated.
VideoCard::VideoCard(const CardConfig& config, RealModeMemory& memory)
    : config_(config),
      realMemory_(memory),
      memoryBytes_(std::size_t{config.memoryBytes} + kWindowBytes),
      memory_(memoryBytes_),
      scratch_(kWindowBytes) {
  Guard(true);
}

// The poison has to go before the members release their blocks, or the host's allocator would get
// back memory still marked as forbidden.
VideoCard::~VideoCard() { Guard(false); }

// A switch, not a count: the end of any Unguarded scope turns the guard on again, even inside
// another such scope.
void VideoCard::Guard([[maybe_unused]] bool on) {
#if defined(__SANITIZE_ADDRESS__)
  if (!config_.guardWindow) return;
  if (on) {
    ASAN_POISON_MEMORY_REGION(memory_.get(), memoryBytes_);
    PoisonWindowAt(windowStart_, false);
  } else {
    ASAN_UNPOISON_MEMORY_REGION(memory_.get(), memoryBytes_);
  }
#endif
}

void VideoCard::PoisonWindowAt([[maybe_unused]] std::uint32_t start, [[maybe_unused]] bool poisoned) {
#if defined(__SANITIZE_ADDRESS__)
  // Past the card's memory the window shows the scratch page, which is never poisoned.
  if (!config_.guardWindow || start >= config_.memoryBytes) return;
  if (poisoned) {
    ASAN_POISON_MEMORY_REGION(memory_.get() + start, kWindowBytes);
  } else {
    ASAN_UNPOISON_MEMORY_REGION(memory_.get() + start, kWindowBytes);
  }
#endif
}

// The old window is closed before the new one opens because the two can overlap: in a move from 0
// to 4096 the other order would poison 61,440 bytes of the new window.
void VideoCard::MoveWindow(std::uint32_t start) {
  PoisonWindowAt(windowStart_, true);
  windowStart_ = start;
  PoisonWindowAt(windowStart_, false);
}

void VideoCard::Call(VideoRegs& regs, std::uint8_t* buffer) {
  // Logged before the dispatch, since the handlers overwrite the registers with their results.
  if (config_.logCalls) log_.push_back({regs.ax, regs.bx, regs.cx, regs.dx});
  switch (regs.ax >> 8) {
    case 0x00:
      if ((regs.ax & 0x7F) == 0x13) {
        // Bit 7 of AL keeps the memory: 0013h clears it, 0093h does not.
        SetScreen(ScreenKind::Vga, 0x13, 320, 200, 8, 320, (regs.ax & 0x80) == 0);
        dac_ = DefaultPalette();
      }
      if ((regs.ax & 0x7F) == 0x03) SetScreen(ScreenKind::Text, 3, 80, 25, 4, 160, true);
      break;
    case 0x0F:
      CurrentMode(regs);
      break;
    case 0x10:
      if ((regs.ax & 0xFF) == 0x12) LoadDac(regs, buffer);
      break;
    case 0x4F:
      // Without VESA the registers come back as passed, so AX = 4F00h is not the 004Fh of success.
      if (config_.vesa) Vbe(regs, buffer);
      break;
    default:
      break;
  }
}

void VideoCard::SetTextMode() {
  VideoRegs regs;
  regs.ax = 0x0003;
  Call(regs, nullptr);
}

// The order matters: the text mode set needs the old extent to know what to clear, and it logs a
// call itself, so the log is emptied last. Pointers into video memory taken earlier must not be
// written through afterwards, as the extent no longer covers them.
void VideoCard::Reset() {
  SetTextMode();
  exposedBytes_ = 0;
  scratchExposed_ = false;
  dac_.fill(0);
  log_.clear();
}

void VideoCard::SetScreen(ScreenKind kind, std::uint16_t number, std::uint16_t width, std::uint16_t height,
                          std::uint16_t bitsPerPixel, std::uint16_t bytesPerLine, bool clear) {
  kind_ = kind;
  mode_ = number;
  width_ = width;
  height_ = height;
  bitsPerPixel_ = bitsPerPixel;
  bytesPerLine_ = bytesPerLine;
  // Stays 0 outside VESA modes; SetVesaMode fills it in after this call.
  granularityKiB_ = 0;
  windowPosition_ = 0;
  if (clear) {
    // The clear reaches beyond the current window, so the guard is lifted for this block.
    const Unguarded whole(*this);
    // Bytes the window never showed are still 0. (The extent is not reset: a pointer into the
    // window taken before the mode set still reaches what it reached.)
    std::memset(memory_.get(), 0, exposedBytes_);
    if (scratchExposed_) std::memset(scratch_.get(), 0, kWindowBytes);
  }
  MoveWindow(0);
}

// A VESA mode is reported as an S3 BIOS reports it, its number less 98h (101h as 69h), which
// no standard mode number shares.
void VideoCard::CurrentMode(VideoRegs& regs) const {
  const std::uint16_t mode = kind_ == ScreenKind::Vesa ? static_cast<std::uint16_t>(mode_ - 0x98) : mode_;
  // Graphics modes count 8-pixel characters: 320 pixels give 40 columns, so mode 13h is reported
  // as AX = 2813h.
  const std::uint16_t columns = kind_ == ScreenKind::Text ? width_ : static_cast<std::uint16_t>(width_ / 8);
  regs.ax = static_cast<std::uint16_t>((columns & 0xFF) << 8 | (mode & 0xFF));
  regs.bx &= 0x00FF;
}

// BX = first entry, CX = entries, ES:DX = red, green, blue per entry; the DAC keeps 6 bits.
void VideoCard::LoadDac(const VideoRegs& regs, const std::uint8_t* buffer) {
  if (buffer == nullptr) return;
  const std::uint32_t first = regs.bx;
  // Entries past the 256th are dropped: first 250 with count 10 loads 6, and a first of 256 or
  // more loads none.
  const std::uint32_t count = std::min<std::uint32_t>(regs.cx, first < 256 ? 256 - first : 0);
  for (std::uint32_t i = 0; i < count * 3; ++i) dac_[first * 3 + i] = buffer[i] & 0x3F;
}

void VideoCard::Vbe(VideoRegs& regs, std::uint8_t* buffer) {
  switch (regs.ax & 0xFF) {
    case 0x00:
      ControllerInfo(regs, buffer);
      break;
    case 0x01:
      ModeInfo(regs, buffer);
      break;
    case 0x02:
      SetVesaMode(regs);
      break;
    case 0x05:
      WindowControl(regs);
      break;
    default:
      regs.ax = kVbeUnsupported;
      break;
  }
}

void VideoCard::ControllerInfo(VideoRegs& regs, std::uint8_t* buffer) {
  if (buffer == nullptr) {
    regs.ax = kVbeFailed;
    return;
  }
  std::uint8_t* rom = realMemory_.VideoRom();
  std::memcpy(rom + kOemStringOffset, kOemString, sizeof kOemString);
  // The list may already lie in the caller's block when the header is filled in, so
  // FillControllerInfo must leave the bytes from kModeListOffsetInBlock on alone.
  const std::uint32_t list = PlaceModeList(buffer);
  vbe::FillControllerInfo(buffer, Far(RealModeMemory::kVideoRomSegment, kOemStringOffset), list,
                          config_.memoryBytes);
  regs.ax = config_.controllerFails ? kVbeFailed : kVbeSuccess;
}

// Inside the caller's block when asked for, the block lies in real-mode memory and the list fits
// behind the block's header; in the video ROM otherwise.
std::uint32_t VideoCard::PlaceModeList(std::uint8_t* block) {
  // One more than the modes, for the end marker: 13 modes make 14 words, and 34 + 28 = 62 bytes
  // fit in the block.
  const std::size_t entries = config_.modes.size() + 1;
  const bool inBlock = config_.modeListInsideBlock && realMemory_.Contains(block) &&
                       realMemory_.Contains(block + vbe::kControllerBlockBytes - 1) &&
                       vbe::kModeListOffsetInBlock + 2 * entries <= vbe::kControllerBlockBytes;
  std::uint8_t* list =
      inBlock ? block + vbe::kModeListOffsetInBlock : realMemory_.VideoRom() + kRomModeListOffset;
  const std::size_t room = inBlock ? entries : (RealModeMemory::kVideoRomBytes - kRomModeListOffset) / 2;
  // A list too long for the ROM is cut short, with the last word kept for the end marker.
  const std::size_t listed = std::min(entries, room) - 1;
  for (std::size_t i = 0; i < listed; ++i) StoreU16(list + 2 * i, config_.modes[i].number);
  StoreU16(list + 2 * listed, vbe::kListEnd);
  return inBlock ? realMemory_.FarAddress(list) : Far(RealModeMemory::kVideoRomSegment, kRomModeListOffset);
}

void VideoCard::ModeInfo(VideoRegs& regs, std::uint8_t* buffer) {
  const CardMode* mode = FindMode(regs.cx);
  // An undescribed mode fails here with the block untouched, yet SetVesaMode still accepts its
  // number.
  if (mode == nullptr || !mode->described || buffer == nullptr) {
    regs.ax = kVbeFailed;
    return;
  }
  vbe::FillModeInfo(*mode, config_.memoryBytes, buffer);
  regs.ax = kVbeSuccess;
}

// BX bit 15 keeps the memory; the number itself must be listed.
void VideoCard::SetVesaMode(VideoRegs& regs) {
  const CardMode* mode = FindMode(regs.bx & 0x7FFF);
  if (mode == nullptr) {
    regs.ax = kVbeFailed;
    return;
  }
  SetScreen(ScreenKind::Vesa, mode->number, mode->width, mode->height, mode->bitsPerPixel,
            ScanLineBytes(*mode), (regs.bx & 0x8000) == 0);
  dac_ = DefaultPalette();
  // Has to follow SetScreen, which zeroes the granularity.
  granularityKiB_ = mode->granularityKiB;
  regs.ax = kVbeSuccess;
}

// BH = 0 sets, BH = 1 reads back the position of window BL; only window A exists.
void VideoCard::WindowControl(VideoRegs& regs) {
  const std::uint8_t action = static_cast<std::uint8_t>(regs.bx >> 8);
  const std::uint8_t window = static_cast<std::uint8_t>(regs.bx & 0xFF);
  if (kind_ != ScreenKind::Vesa || window != 0 || action > 1) {
    regs.ax = kVbeFailed;
    return;
  }
  if (action == 1) {
    regs.dx = windowPosition_;
    regs.ax = kVbeSuccess;
    return;
  }
  windowPosition_ = regs.dx;
  // DX counts granularity units: 3 at 64 KiB starts the window at 196,608. The product can exceed
  // 32 bits, so it is formed in 64 and capped; the cap is never below memoryBytes, so such a
  // position shows the scratch page instead of wrapping to a low address.
  const std::uint64_t start = std::uint64_t{regs.dx} * granularityKiB_ * 1024;
  MoveWindow(static_cast<std::uint32_t>(std::min<std::uint64_t>(start, 0xFFFFFFFFu)));
  regs.ax = kVbeSuccess;
}

// The first entry wins if a number is listed twice; null means it is not listed.
const CardMode* VideoCard::FindMode(std::uint16_t number) const {
  for (const CardMode& mode : config_.modes) {
    if (mode.number == number) return &mode;
  }
  return nullptr;
}

// The pointer belongs to the window's present position, so it must be fetched again after a move.
// Handing it out counts as exposure even if nothing is written: a window at 65,536 raises the
// extent to 131,072.
std::uint8_t* VideoCard::WindowA() {
  if (windowStart_ >= config_.memoryBytes) {
    scratchExposed_ = true;
    return scratch_.get();
  }
  exposedBytes_ = std::max<std::size_t>(exposedBytes_, std::size_t{windowStart_} + kWindowBytes);
  return memory_.get() + windowStart_;
}

ScreenKind VideoCard::Kind() const { return kind_; }
std::uint16_t VideoCard::Width() const { return width_; }
std::uint16_t VideoCard::Height() const { return height_; }
std::uint16_t VideoCard::BitsPerPixel() const { return bitsPerPixel_; }
std::uint16_t VideoCard::BytesPerLine() const { return bytesPerLine_; }
std::uint16_t VideoCard::ModeNumber() const { return mode_; }
const std::uint8_t* VideoCard::Memory() const { return memory_.get(); }
// Even a caller that only reads makes the next clearing mode set wipe the whole block; the const
// overload avoids that cost.
std::uint8_t* VideoCard::Memory() {
  exposedBytes_ = memoryBytes_;
  return memory_.get();
}
std::uint32_t VideoCard::MemorySize() const { return config_.memoryBytes; }
const std::uint8_t* VideoCard::Dac() const { return dac_.data(); }
std::uint32_t VideoCard::WindowStart() const { return windowStart_; }
const CardConfig& VideoCard::Config() const { return config_; }
// A view of log_ itself, to be taken anew after a Call or ClearLog.
std::span<const VideoRegs> VideoCard::Log() const { return log_; }
void VideoCard::ClearLog() { log_.clear(); }

}  // namespace machine
