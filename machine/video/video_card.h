// The emulated video card: VGA mode 13h, text mode 3, the 256-entry DAC and the VESA BIOS
// functions 4F00h/4F01h/4F02h/4F05h over one linear video memory, seen through window A.
// A window move changes which 64 KiB the window shows; it copies nothing. Video memory is
// zeroed pages from the system, and a mode set clears only the part the window has shown.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "machine/machine.h"
#include "machine/video/card_config.h"
#include "machine/zeroed_block.h"

namespace machine {

class RealModeMemory;

enum class ScreenKind { Text, Vga, Vesa };

class VideoCard {
 public:
  VideoCard(const CardConfig& config, RealModeMemory& memory);
  ~VideoCard();
  VideoCard(const VideoCard&) = delete;
  VideoCard& operator=(const VideoCard&) = delete;

  // While one lives, all of video memory may be read and written, whatever guardWindow says.
  class Unguarded {
   public:
    explicit Unguarded(VideoCard& card) : card_(card) { card_.Guard(false); }
    ~Unguarded() { card_.Guard(true); }
    Unguarded(const Unguarded&) = delete;
    Unguarded& operator=(const Unguarded&) = delete;

   private:
    VideoCard& card_;
  };

  // Interrupt 10h: AH = 00h, 0Fh, 10h (AL = 12h) and 4Fh. `buffer` is ES:DI (4F00h, 4F01h) or
  // ES:DX (1012h).
  void Call(VideoRegs& regs, std::uint8_t* buffer);
  void SetTextMode();
  // Back to the state of a new card: text mode, video memory and DAC zero, no log.
  void Reset();
  // Always 65,536 writable bytes: window positions past the card's memory show a scratch page.
  std::uint8_t* WindowA();

  // What the screen shows, for presenting and export.
  ScreenKind Kind() const;
  std::uint16_t Width() const;
  std::uint16_t Height() const;
  std::uint16_t BitsPerPixel() const;
  std::uint16_t BytesPerLine() const;
  std::uint16_t ModeNumber() const;    // 13h for VGA, the VESA number, 3 for text
  const std::uint8_t* Memory() const;  // linear video memory from address 0
  // Writable access to all of video memory (a mode set then clears all of it).
  std::uint8_t* Memory();
  std::uint32_t MemorySize() const;
  const std::uint8_t* Dac() const;    // 768 bytes, 6-bit red, green, blue per entry
  std::uint32_t WindowStart() const;  // linear address window A shows
  const CardConfig& Config() const;

  // Every BIOS call in order (as passed), window moves and text-mode switches (AX = 0003h)
  // included; empty when the configuration keeps no log.
  std::span<const VideoRegs> Log() const;
  void ClearLog();

 private:
  const CardMode* FindMode(std::uint16_t number) const;
  void SetScreen(ScreenKind kind, std::uint16_t number, std::uint16_t width, std::uint16_t height,
                 std::uint16_t bitsPerPixel, std::uint16_t bytesPerLine, bool clear);
  void LoadDac(const VideoRegs& regs, const std::uint8_t* buffer);
  // AH = 0Fh: AL = the mode, AH = text columns, BH = the page (0).
  void CurrentMode(VideoRegs& regs) const;
  void Vbe(VideoRegs& regs, std::uint8_t* buffer);
  void ControllerInfo(VideoRegs& regs, std::uint8_t* buffer);
  // Writes the mode list where the configuration puts it and returns its far address.
  std::uint32_t PlaceModeList(std::uint8_t* block);
  void ModeInfo(VideoRegs& regs, std::uint8_t* buffer);
  void SetVesaMode(VideoRegs& regs);
  void WindowControl(VideoRegs& regs);
  // With guardWindow under AddressSanitizer: on, memory outside the window is poisoned; off,
  // none is. Poison(start, on) marks the window's bytes from `start`.
  void Guard(bool on);
  void PoisonWindowAt(std::uint32_t start, bool poisoned);
  // Moves the window to `start`, its guard with it.
  void MoveWindow(std::uint32_t start);

  CardConfig config_;
  RealModeMemory& realMemory_;
  std::size_t memoryBytes_;  // config_.memoryBytes plus one window of slack
  ZeroedBlock memory_;
  ZeroedBlock scratch_;  // what the window shows past the card's memory
  // How far from 0 the window (or Memory) ever reached: memory_ beyond it is all 0.
  std::size_t exposedBytes_ = 0;
  bool scratchExposed_ = false;
  std::array<std::uint8_t, 768> dac_{};
  PlainArray<VideoRegs> log_;

  ScreenKind kind_ = ScreenKind::Text;
  std::uint16_t mode_ = 3;
  std::uint16_t width_ = 80;
  std::uint16_t height_ = 25;
  std::uint16_t bitsPerPixel_ = 4;
  std::uint16_t bytesPerLine_ = 160;
  std::uint16_t granularityKiB_ = 0;  // of the VESA mode in use
  std::uint16_t windowPosition_ = 0;
  std::uint32_t windowStart_ = 0;
};

}  // namespace machine
