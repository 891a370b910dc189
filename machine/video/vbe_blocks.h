// The VBE 1.2 controller and mode information blocks as the emulated card fills them, in the
// published layout.
#pragma once

#include <cstdint>

#include "machine/video/card_config.h"

namespace machine::vbe {

inline constexpr std::uint16_t kVersion = 0x0102;
inline constexpr std::uint32_t kControllerBlockBytes = 512;
inline constexpr std::uint32_t kModeBlockBytes = 256;
// Where a mode list kept inside the caller's controller block starts (the reserved area).
inline constexpr std::uint32_t kModeListOffsetInBlock = 34;
inline constexpr std::uint16_t kListEnd = 0xFFFF;
inline constexpr std::uint16_t kWindowSegment = 0xA000;

// Signature, version, OEM string, capabilities, VideoModePtr and TotalMemory (64 KiB units).
void FillControllerInfo(std::uint8_t* block, std::uint32_t oemString, std::uint32_t modeList,
                        std::uint32_t memoryBytes);
// All 256 bytes of the mode information block of `mode`.
void FillModeInfo(const CardMode& mode, std::uint32_t memoryBytes, std::uint8_t* block);

}  // namespace machine::vbe
