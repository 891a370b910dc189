// The video cards the robustness tests and the fuzz target play on: the host's card and the odd
// ones (small or missing granularity, padded scan lines, a single mode, no or failing VESA, a mode
// list longer than the viewer reads).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "machine/video/card_config.h"

namespace robustness {

struct TestCard {
  const char* name;
  machine::CardConfig config;
  // A run-time error this card causes by design whenever a VESA mode is chosen (0: none).
  std::uint8_t runTimeError = 0;
};

inline machine::CardConfig HostCardWith(std::uint16_t granularityKiB, std::uint16_t scanLinePadding) {
  machine::CardConfig config = machine::CardConfig::HostDefault();
  for (machine::CardMode& mode : config.modes) {
    mode.granularityKiB = granularityKiB;
    if (scanLinePadding != 0) {
      mode.bytesPerScanLine = static_cast<std::uint16_t>(machine::ScanLineBytes(mode) + scanLinePadding);
    }
  }
  return config;
}

// More modes than the viewer's list holds, of every depth and granularity, some padded, some
// undescribed; the modes the viewer asks for appear before and after the cut.
inline machine::CardConfig ManyModesCard() {
  static constexpr std::uint16_t kSizes[][2] = {{320, 200}, {640, 400}, {640, 480}, {800, 600}, {1024, 768}};
  static constexpr std::uint8_t kDepths[] = {4, 8, 15, 16, 24, 32};
  static constexpr std::uint16_t kGranularities[] = {64, 4, 16, 128, 1, 32, 8};
  machine::CardConfig config;
  std::uint16_t number = 0x100;
  for (int copy = 0; copy < 7; ++copy) {
    for (const auto& size : kSizes) {
      for (const std::uint8_t depth : kDepths) {
        machine::CardMode mode;
        mode.number = number++;
        mode.width = size[0];
        mode.height = size[1];
        mode.bitsPerPixel = depth;
        mode.granularityKiB = kGranularities[(number + copy) % 7];
        if ((number + copy) % 5 == 0)
          mode.bytesPerScanLine = static_cast<std::uint16_t>(ScanLineBytes(mode) + 64);
        mode.described = (number % 11) != 0;
        config.modes.push_back(mode);
      }
    }
  }
  return config;
}

// Video memory just large enough for the card's largest mode, in whole 64 KiB banks, so that a
// write beyond every mode's last byte leaves the card's memory.
inline machine::CardConfig WithFittingMemory(machine::CardConfig config) {
  std::uint32_t largest = 0;
  for (const machine::CardMode& mode : config.modes) {
    largest = std::max<std::uint32_t>(largest, std::uint32_t{ScanLineBytes(mode)} * mode.height);
  }
  config.memoryBytes = std::max<std::uint32_t>((largest + 0xFFFF) & ~0xFFFFu, 0x10000);
  return config;
}

inline std::vector<TestCard> TestCards() {
  machine::CardConfig only32;
  only32.modes = {{0x121, 640, 480, 32}};
  machine::CardConfig noVesa = machine::CardConfig::HostDefault();
  noVesa.vesa = false;
  machine::CardConfig failing = machine::CardConfig::HostDefault();
  failing.controllerFails = true;
  return {
      {"HostDefault", WithFittingMemory(machine::CardConfig::HostDefault())},
      {"Granularity4KiB", WithFittingMemory(HostCardWith(4, 0))},
      {"PaddedScanLines", WithFittingMemory(HostCardWith(64, 96))},
      {"Only640x480x32", WithFittingMemory(only32)},
      {"GranularityZero", WithFittingMemory(HostCardWith(0, 0)), 200},
      {"NoVesa", WithFittingMemory(noVesa)},
      {"FailingController", WithFittingMemory(failing)},
      {"ManyModes", WithFittingMemory(ManyModesCard())},
  };
}

}  // namespace robustness
