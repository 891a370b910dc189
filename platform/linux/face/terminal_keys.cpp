#include "platform/linux/face/terminal_keys.h"

#include <cstdint>
#include <cstring>

namespace machine {

namespace {

constexpr char kEsc = '\x1B';
constexpr char kCtrlC = '\x03';
constexpr char kDel = '\x7F';

// The final letter of "ESC [ A" or "ESC O A": cursor keys, Home, End, F1..F4.
std::uint8_t LetterKeyScan(char letter) {
  switch (letter) {
    case 'A':
      return scan::kUp;
    case 'B':
      return scan::kDown;
    case 'C':
      return scan::kRight;
    case 'D':
      return scan::kLeft;
    case 'H':
      return scan::kHome;
    case 'F':
      return scan::kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return FunctionKeyScan(letter - 'P' + 1);
    case 'Z':
      return scan::kShiftTab;
    default:
      return 0;
  }
}

// The number of "ESC [ n ~" (VT220 and xterm editing and function keys).
std::uint8_t TildeKeyScan(int number) {
  switch (number) {
    case 1:
    case 7:
      return scan::kHome;
    case 2:
      return scan::kInsert;
    case 3:
      return scan::kDelete;
    case 4:
    case 8:
      return scan::kEnd;
    case 5:
      return scan::kPageUp;
    case 6:
      return scan::kPageDown;
    default:
      break;
  }
  if (number >= 11 && number <= 15) return FunctionKeyScan(number - 10);  // F1..F5
  if (number >= 17 && number <= 21) return FunctionKeyScan(number - 11);  // F6..F10
  if (number == 23 || number == 24) return FunctionKeyScan(number - 12);  // F11, F12
  return 0;
}

void PushScan(std::uint8_t scanCode, PcKeys& keys) {
  if (scanCode != 0) keys.Extended(scanCode);
}

}  // namespace

void TerminalKeyDecoder::Take(const char* bytes, std::size_t count, PcKeys& keys) {
  while (count > 0) {
    const std::size_t taken = count < kCapacity - length_ ? count : kCapacity - length_;
    std::memcpy(buffer_ + length_, bytes, taken);
    length_ += taken;
    bytes += taken;
    count -= taken;
    Decode(keys, taken == 0);
  }
}

void TerminalKeyDecoder::Decode(PcKeys& keys, bool flush) {
  std::size_t at = 0;
  while (at < length_) {
    const char c = buffer_[at];
    if (c == kEsc) {
      const std::size_t length = DecodeEscape(at, keys);
      if (length > 0) {
        at += length;
        continue;
      }
      if (!flush) break;
      keys.Key(kEscKey);
      ++at;
      continue;
    }
    if (c == kCtrlC) {
      keys.ctrlBreak = true;
    } else if (c == kDel) {
      keys.Key(kBackspaceKey);  // terminals send DEL for the Backspace key
    } else {
      keys.Key(static_cast<std::uint8_t>(c));
    }
    ++at;
  }
  std::memmove(buffer_, buffer_ + at, length_ - at);
  length_ -= at;
}

// CSI sequences: ESC [ parameters (digits, ';') final byte; the parameters after the first
// carry the modifiers, which are not told apart here. The Linux console sends F1..F5 as
// ESC [ [ A..E.
std::size_t TerminalKeyDecoder::DecodeEscape(std::size_t at, PcKeys& keys) const {
  const std::size_t left = length_ - at;
  if (left < 2) return 0;
  const char second = buffer_[at + 1];
  if (second == kEsc) {
    keys.Key(kEscKey);
    return 1;
  }
  if (second == 'O') {
    if (left < 3) return 0;
    PushScan(LetterKeyScan(buffer_[at + 2]), keys);
    return 3;
  }
  if (second == '[') {
    if (left < 3) return 0;
    if (buffer_[at + 2] == '[') {
      if (left < 4) return 0;
      const char letter = buffer_[at + 3];
      if (letter >= 'A' && letter <= 'E') PushScan(FunctionKeyScan(letter - 'A' + 1), keys);
      return 4;
    }
    int first = 0;
    bool inFirst = true;
    for (std::size_t i = at + 2; i < length_; ++i) {
      const char b = buffer_[i];
      if (b >= '0' && b <= '9') {
        if (inFirst && first < 1000) first = first * 10 + (b - '0');
      } else if (b == ';') {
        inFirst = false;
      } else if (b >= 0x20 && b <= 0x3F) {
        // other parameter and intermediate bytes: part of the sequence, no meaning here
      } else {
        PushScan(b == '~' ? TildeKeyScan(first) : LetterKeyScan(b), keys);
        return i - at + 1;
      }
    }
    return 0;
  }
  // Terminals send Alt+key as ESC before the key; before any other byte ESC is the Esc key.
  const std::uint8_t alt = AltScan(second);
  if (alt == 0) {
    keys.Key(kEscKey);
    return 1;
  }
  keys.Extended(alt);
  return 2;
}

}  // namespace machine
