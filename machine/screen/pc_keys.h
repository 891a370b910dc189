// Keys as the PC keyboard delivers them, gathered by the window and the terminal for the
// machine's key queue: plain characters, extended keys as 0 then the scan code, Ctrl-Break.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace machine {

// Keys past the capacity are dropped, as a full keyboard buffer drops them; the machine's key
// queue holds no more either.
struct PcKeys {
  static constexpr std::size_t kCapacity = 1024;
  char bytes[kCapacity];  // in arrival order; an extended key is the byte 0 and its scan code
  std::size_t count = 0;
  bool ctrlBreak = false;

  void Key(std::uint8_t character) {
    if (count < kCapacity) bytes[count++] = static_cast<char>(character);
  }
  void Extended(std::uint8_t scanCode) {
    if (count + 2 > kCapacity) return;
    bytes[count++] = '\0';
    bytes[count++] = static_cast<char>(scanCode);
  }
  std::string_view Bytes() const { return {bytes, count}; }
};

// Scan codes of the extended keys both key sources deliver.
namespace scan {
inline constexpr std::uint8_t kF1 = 0x3B;  // F1..F10 follow in order up to 44h
inline constexpr std::uint8_t kF11 = 0x85;
inline constexpr std::uint8_t kF12 = 0x86;
inline constexpr std::uint8_t kHome = 0x47;
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kPageUp = 0x49;
inline constexpr std::uint8_t kLeft = 0x4B;
inline constexpr std::uint8_t kRight = 0x4D;
inline constexpr std::uint8_t kEnd = 0x4F;
inline constexpr std::uint8_t kDown = 0x50;
inline constexpr std::uint8_t kPageDown = 0x51;
inline constexpr std::uint8_t kInsert = 0x52;
inline constexpr std::uint8_t kDelete = 0x53;
inline constexpr std::uint8_t kShiftTab = 0x0F;
}  // namespace scan

inline constexpr std::uint8_t kEscKey = 0x1B;
inline constexpr std::uint8_t kBackspaceKey = 0x08;

// The scan code of F1..F12 (n = 1..12).
std::uint8_t FunctionKeyScan(int n);
// The extended key Alt gives with a letter or a digit (Alt+B: 30h, Alt+1: 78h); 0 for others.
std::uint8_t AltScan(char character);

}  // namespace machine
