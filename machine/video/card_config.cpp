#include "machine/video/card_config.h"

namespace machine {

std::uint16_t ScanLineBytes(const CardMode& mode) {
  if (mode.bytesPerScanLine != 0) return mode.bytesPerScanLine;
  return static_cast<std::uint16_t>(mode.width * BytesPerPixelOf(mode.bitsPerPixel));
}

// The usual VBE numbers; 32-bit modes have none, so they take numbers from 120h on.
CardConfig CardConfig::HostDefault() {
  CardConfig config;
  config.modes = {
      {0x101, 640, 480, 8},  {0x103, 800, 600, 8},  {0x105, 1024, 768, 8}, {0x10D, 320, 200, 15},
      {0x110, 640, 480, 15}, {0x113, 800, 600, 15}, {0x10E, 320, 200, 16}, {0x111, 640, 480, 16},
      {0x114, 800, 600, 16}, {0x10F, 320, 200, 24}, {0x112, 640, 480, 24}, {0x120, 320, 200, 32},
      {0x121, 640, 480, 32},
  };
  return config;
}

}  // namespace machine
