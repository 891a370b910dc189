// The one record of the current screen, shared by mode selection, banking and the decoders.
#pragma once

#include <cstdint>

struct DisplayState {
  bool UseVesa = false;
  std::uint16_t ScreenWidth = 0;
  std::uint16_t ScreenHeight = 0;
  std::uint16_t BytesPerPixel = 0;
  std::uint16_t BytesPerLine = 0;
  std::uint16_t OffsetX = 0;  // bytes
  std::uint16_t OffsetY = 0;  // rows
  std::uint16_t CurrentBank = 0;
  std::uint16_t LastBank = 0;
  std::uint16_t WindowPosition = 0;
  std::uint16_t GranulesPerBank = 0;
  std::uint16_t ChosenMode = 0;
  std::uint8_t ChosenModeInfo[256] = {};
  // Window A (always 65,536 writable bytes) as the machine shows it now; renewed whenever
  // the window moves.
  std::uint8_t* Window = nullptr;
};
