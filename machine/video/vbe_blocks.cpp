/*
 * Writes the two information blocks at fixed byte offsets of the caller's memory, storing words
 * little-endian. One function fills the controller block; the other turns a CardMode into a mode
 * block, with a helper for the bit layout of direct-colour pixels. Neither checks its pointer, so
 * the caller must pass a real block of full size.
 */
#include "machine/video/vbe_blocks.h"

#include <cstring>

#include "common/little_endian.h"

namespace machine::vbe {

namespace {

// ModeAttributes: supported, extended information present, colour, graphics.
constexpr std::uint16_t kModeAttributes = 0x001B;
// WinAAttributes: window exists, readable, writable.
constexpr std::uint8_t kWindowAttributes = 0x07;
constexpr std::uint8_t kPackedPixel = 4;
constexpr std::uint8_t kDirectColour = 6;

struct ColourFields {
  std::uint8_t redSize, redPosition, greenSize, greenPosition, blueSize, bluePosition, reservedSize,
      reservedPosition;
};

// Positions count from bit 0: at 16 bits red fills bits 11 to 15, where FromRgb565 reads it.
// Palette modes get all zeros.
ColourFields DirectColourFields(std::uint8_t bitsPerPixel) {
  switch (bitsPerPixel) {
    case 15:
      return {5, 10, 5, 5, 5, 0, 1, 15};
    case 16:
      return {5, 11, 6, 5, 5, 0, 0, 0};
    case 24:
      return {8, 16, 8, 8, 8, 0, 0, 0};
    case 32:
      return {8, 16, 8, 8, 8, 0, 8, 24};
    default:
      return {};
  }
}

}  // namespace

void FillControllerInfo(std::uint8_t* block, std::uint32_t oemString, std::uint32_t modeList,
                        std::uint32_t memoryBytes) {
  // Only the first 20 bytes are written, so a mode list already placed at byte 34 survives.
  std::memcpy(block, "VESA", 4);
  StoreU16(block + 4, kVersion);
  StoreU32(block + 6, oemString);
  StoreU32(block + 10, 0);  // Capabilities: fixed 6-bit DAC
  StoreU32(block + 14, modeList);
  const std::uint32_t units = memoryBytes >> 16;
  StoreU16(block + 18, static_cast<std::uint16_t>(units > 0xFFFF ? 0xFFFF : units));
}

void FillModeInfo(const CardMode& mode, std::uint32_t memoryBytes, std::uint8_t* block) {
  // Fields not set below must read 0, among them window B's attributes.
  std::memset(block, 0, kModeBlockBytes);
  const std::uint16_t pitch = ScanLineBytes(mode);
  StoreU16(block + 0, kModeAttributes);
  block[2] = kWindowAttributes;
  StoreU16(block + 4, mode.granularityKiB);
  StoreU16(block + 6, 64);  // WinSize, KiB
  StoreU16(block + 8, kWindowSegment);
  StoreU16(block + 16, pitch);
  StoreU16(block + 18, mode.width);
  StoreU16(block + 20, mode.height);
  block[22] = 8;   // XCharSize
  block[23] = 16;  // YCharSize
  block[24] = 1;   // NumberOfPlanes
  block[25] = mode.bitsPerPixel;
  block[26] = 1;  // NumberOfBanks
  block[27] = mode.bitsPerPixel <= 8 ? kPackedPixel : kDirectColour;
  // The block holds the page count less one: 640x480 at 8 bits takes 307200 bytes, 8 MiB holds 27
  // such pages, and 26 is stored. An empty page counts as one, which avoids dividing by zero.
  const std::uint64_t page = std::uint64_t{pitch} * mode.height;
  const std::uint64_t pages = page == 0 ? 1 : memoryBytes / page;
  block[29] = static_cast<std::uint8_t>(pages == 0 ? 0 : (pages - 1 > 255 ? 255 : pages - 1));
  block[30] = 1;  // reserved, 1 in VBE 1.2
  const ColourFields c = DirectColourFields(mode.bitsPerPixel);
  const std::uint8_t fields[] = {c.redSize,  c.redPosition,  c.greenSize,    c.greenPosition,
                                 c.blueSize, c.bluePosition, c.reservedSize, c.reservedPosition};
  std::memcpy(block + 31, fields, sizeof fields);
}

}  // namespace machine::vbe
