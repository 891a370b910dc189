/*
 * Translates one browser key name and its modifiers into at most one PC key or a Ctrl-Break,
 * trying the cases in a fixed order. Ctrl-Break comes first, then the named keys, and what remains
 * must be a single printable ASCII character. A key that matches no case leaves `keys` untouched.
 */
#include "platform/web/dom_keys.h"

#include <cstdint>

namespace machine {

namespace {

struct NamedKey {
  std::string_view name;
  std::uint8_t scanCode;
};

constexpr NamedKey kExtendedKeys[] = {
    {"ArrowUp", scan::kUp},       {"ArrowDown", scan::kDown},    {"ArrowLeft", scan::kLeft},
    {"ArrowRight", scan::kRight}, {"Home", scan::kHome},         {"End", scan::kEnd},
    {"PageUp", scan::kPageUp},    {"PageDown", scan::kPageDown}, {"Insert", scan::kInsert},
    {"Delete", scan::kDelete},
};

// "F1" .. "F12": the function key's number, 0 for any other name.
int FunctionKeyNumber(std::string_view key) {
  // The length limit keeps the number to two digits: "F12" gives 1, then 12. The plain letter "F"
  // is too short and stays a character.
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
  int n = 0;
  for (const char c : key.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

void DomKeyToPc(std::string_view key, DomModifiers mod, PcKeys& keys) {
  if (mod.ctrl && (key == "c" || key == "C" || key == "Pause" || key == "Cancel")) {
    keys.ctrlBreak = true;
    return;
  }
  if (key == "Escape") return keys.Key(kEscKey);
  if (key == "Enter") return keys.Key('\r');
  if (key == "Backspace") return keys.Key(kBackspaceKey);
  if (key == "Tab") return mod.shift ? keys.Extended(scan::kShiftTab) : keys.Key('\t');
  if (const std::uint8_t function = FunctionKeyScan(FunctionKeyNumber(key)); function != 0) {
    return keys.Extended(function);
  }
  for (const NamedKey& named : kExtendedKeys) {
    if (key == named.name) return keys.Extended(named.scanCode);
  }
  if (key.size() != 1 || key[0] < 0x20 || key[0] > 0x7E) return;
  const char c = key[0];
  // Tested before Ctrl, so Ctrl+Alt with a letter gives the Alt code or nothing.
  if (mod.alt) {
    if (const std::uint8_t altScan = AltScan(c); altScan != 0) keys.Extended(altScan);
    return;
  }
  if (mod.ctrl) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // The low five bits drop the case: 'a' (0x61) and 'A' (0x41) both give 1, 'z' gives 26.
    if (letter) keys.Key(static_cast<std::uint8_t>(c & 0x1F));
    return;
  }
  keys.Key(static_cast<std::uint8_t>(c));
}

}  // namespace machine
