// The emulated video card: VGA mode 13h, text mode 3, the 256-entry DAC and the VESA BIOS
// functions 4F00h/4F01h/4F02h/4F05h over one linear video memory, seen through window A.
// A window move changes which 64 KiB the window shows; it copies nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/machine.h"
#include "machine/video/card_config.h"

namespace machine {

class RealModeMemory;

enum class ScreenKind { Text, Vga, Vesa };

class VideoCard {
 public:
  VideoCard(const CardConfig& config, RealModeMemory& memory);

  // Interrupt 10h. `buffer` is ES:DI (4F00h, 4F01h) or ES:DX (1012h).
  void Call(VideoRegs& regs, std::uint8_t* buffer);
  void SetTextMode();
  // Always 65,536 writable bytes: window positions past the card's memory show a scratch page.
  std::uint8_t* WindowA();

  // What the screen shows, for presenting and export.
  ScreenKind Kind() const;
  std::uint16_t Width() const;
  std::uint16_t Height() const;
  std::uint16_t BitsPerPixel() const;
  std::uint16_t BytesPerLine() const;
  std::uint16_t ModeNumber() const;   // 13h for VGA, the VESA number, 3 for text
  const std::uint8_t* Memory() const; // linear video memory from address 0
  std::uint8_t* Memory();
  std::uint32_t MemorySize() const;
  const std::uint8_t* Dac() const;    // 768 bytes, 6-bit red, green, blue per entry
  std::uint32_t WindowStart() const;  // linear address window A shows
  const CardConfig& Config() const;

  // Every BIOS call in order, window moves included.
  const std::vector<BiosCall>& Log() const;
  void ClearLog();

 private:
  // (implementation's own members)
};

}  // namespace machine
