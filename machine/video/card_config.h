// What an emulated video card offers: its VESA mode list and its quirks.
#pragma once

#include <cstdint>

#include "common/pixel_size.h"
#include "machine/plain_array.h"

namespace machine {

struct CardMode {
  std::uint16_t number = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint8_t bitsPerPixel = 8;
  std::uint16_t bytesPerScanLine = 0;  // 0: width * bytes per pixel
  std::uint16_t granularityKiB = 64;
  bool described = true;  // false: 4F01h fails and leaves the block zero
};

// Bytes of one pixel: 1 for 8 bits, 2 for 15 and 16, 3 for 24, 4 for 32.
using ::BytesPerPixelOf;
// The mode's BytesPerScanLine: its own value, or width * bytes per pixel when that is 0.
std::uint16_t ScanLineBytes(const CardMode& mode);

struct CardConfig {
  bool vesa = true;                  // false: 4F00h leaves the block without "VESA"
  bool controllerFails = false;      // 4F00h fills the block but AX is not 004Fh
  bool modeListInsideBlock = false;  // VideoModePtr points into the caller's 512-byte block
  PlainArray<CardMode> modes;
  std::uint32_t memoryBytes = 8u << 20;
  // false: the card keeps no log of its calls (a program that plays for hours has no use for one).
  bool logCalls = true;
  // Under AddressSanitizer: video memory outside window A is poisoned, so that a store through
  // the window past its 65,536 bytes is caught as it would land in other memory on DOS. Whoever
  // reads the card's memory directly meanwhile does so inside a VideoCard::Unguarded scope.
  bool guardWindow = false;

  // The host's card: 640x480, 800x600, 1024x768 at 8 bits; 320x200, 640x480, 800x600 at 15
  // and 16 bits; 320x200 and 640x480 at 24 and at 32 bits; all with 64 KiB granularity.
  static CardConfig HostDefault();
};

}  // namespace machine
