#include "platform/windows/windows_keys.h"

namespace windows {

namespace {

bool Held(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

// The keys without a character and their scan codes.
struct ExtendedKey {
  std::uint8_t virtualKey;
  std::uint8_t scan;
};
constexpr ExtendedKey kExtendedKeys[] = {
    {VK_UP, machine::scan::kUp},         {VK_DOWN, machine::scan::kDown},
    {VK_LEFT, machine::scan::kLeft},     {VK_RIGHT, machine::scan::kRight},
    {VK_HOME, machine::scan::kHome},     {VK_END, machine::scan::kEnd},
    {VK_PRIOR, machine::scan::kPageUp},  {VK_NEXT, machine::scan::kPageDown},
    {VK_INSERT, machine::scan::kInsert}, {VK_DELETE, machine::scan::kDelete},
};

// The scan code of a key that has no character, or 0.
std::uint8_t ExtendedScan(WPARAM key) {
  if (key >= VK_F1 && key <= VK_F12) return machine::FunctionKeyScan(static_cast<int>(key - VK_F1) + 1);
  if (key == VK_TAB) return Held(VK_SHIFT) ? machine::scan::kShiftTab : 0;
  for (const ExtendedKey& extended : kExtendedKeys) {
    if (extended.virtualKey == key) return extended.scan;
  }
  return 0;
}

}  // namespace

bool TranslateKeyMessage(UINT message, WPARAM wParam, machine::PcKeys& keys) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (wParam == VK_CANCEL) {
        keys.ctrlBreak = true;
        return true;
      }
      // Alt+F4 stays the window's: it closes the window, which acts as Esc.
      if (wParam == VK_F4 && message == WM_SYSKEYDOWN) return false;
      if (const std::uint8_t scan = ExtendedScan(wParam); scan != 0) {
        keys.Extended(scan);
        return true;
      }
      return false;
    case WM_CHAR:
      if (wParam == 3) {
        keys.ctrlBreak = true;
      } else if (wParam == '\t' && Held(VK_SHIFT)) {
        // Shift+Tab came as its scan code with the key press.
      } else if (wParam > 0 && wParam < 0x80) {
        keys.Key(static_cast<std::uint8_t>(wParam));
      }
      return true;
    case WM_SYSCHAR:
      if (wParam < 0x80) {
        if (const std::uint8_t scan = machine::AltScan(static_cast<char>(wParam)); scan != 0) {
          keys.Extended(scan);
          return true;
        }
      }
      return false;
    default:
      return false;
  }
}

}  // namespace windows
