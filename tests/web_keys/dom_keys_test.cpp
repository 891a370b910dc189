// PC keys from the browser's key names (KeyboardEvent.key), as the web page delivers them.
#include "platform/web/dom_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace machine {
namespace {

// Feeds browser key names with their modifiers to DomKeyToPc and compares the bytes a PC program
// would read, plus the separate break flag. Extended builds the two-byte form of keys without a
// character, a zero byte followed by the scan code. It makes the zero with a counted constructor,
// because a string built from the literal "\0" would be empty.
std::string Extended(std::uint8_t scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

struct DomCase {
  const char* key;
  DomModifiers mod;
  std::string bytes;
  bool ctrlBreak;
};

constexpr DomModifiers kNone{};
// The fields are set by position, in the order Ctrl, Alt, Shift.
constexpr DomModifiers kCtrl{true, false, false};
constexpr DomModifiers kAlt{false, true, false};
constexpr DomModifiers kShift{false, false, true};

TEST(DomKeys, KeyNamesBecomeTheKeysAPcKeyboardDelivers) {
  // Ctrl with a letter gives its place in the alphabet in either case, so Z becomes 0x1A. Ctrl+C
  // and Ctrl+Pause set the break flag and deliver no bytes. Names without a PC key here, such as
  // F13, a lone Shift or the two UTF-8 bytes of an accented letter, deliver nothing.
  const DomCase cases[] = {
      {"0", kNone, "0", false},
      {"9", kNone, "9", false},
      {"Escape", kNone, "\x1B", false},
      {"Enter", kNone, "\r", false},
      {"Backspace", kNone, "\b", false},
      {"Tab", kNone, "\t", false},
      {"Tab", kShift, Extended(0x0F), false},
      {"a", kNone, "a", false},
      {"A", kShift, "A", false},
      {"!", kShift, "!", false},
      {" ", kNone, " ", false},
      {"ArrowUp", kNone, Extended(0x48), false},
      {"ArrowDown", kNone, Extended(0x50), false},
      {"ArrowLeft", kNone, Extended(0x4B), false},
      {"ArrowRight", kNone, Extended(0x4D), false},
      {"Home", kNone, Extended(0x47), false},
      {"End", kNone, Extended(0x4F), false},
      {"PageUp", kNone, Extended(0x49), false},
      {"PageDown", kNone, Extended(0x51), false},
      {"Insert", kNone, Extended(0x52), false},
      {"Delete", kNone, Extended(0x53), false},
      {"F1", kNone, Extended(0x3B), false},
      {"F10", kNone, Extended(0x44), false},
      {"F12", kNone, Extended(0x86), false},
      {"F13", kNone, "", false},
      {"b", kAlt, Extended(0x30), false},
      {"1", kAlt, Extended(0x78), false},
      {"a", kCtrl, "\x01", false},
      {"Z", kCtrl, "\x1A", false},
      {"1", kCtrl, "", false},
      {"c", kCtrl, "", true},
      {"Pause", kCtrl, "", true},
      {"Shift", kShift, "", false},
      {"Dead", kNone, "", false},
      {"\xC3\xA9", kNone, "", false},
      {"", kNone, "", false},
  };
  for (const DomCase& c : cases) {
    // A fresh object for each case keeps bytes and the break flag from carrying over.
    PcKeys keys;
    DomKeyToPc(c.key, c.mod, keys);
    EXPECT_EQ(std::string(keys.Bytes()), c.bytes) << c.key;
    EXPECT_EQ(keys.ctrlBreak, c.ctrlBreak) << c.key;
  }
}

}  // namespace
}  // namespace machine
