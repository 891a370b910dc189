#include "platform/windows/windows_keys.h"

namespace windows {

namespace {

bool Held(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

// The scan code of a key that has no character, or 0.
std::uint8_t ExtendedScan(WPARAM key) {
  using namespace machine::scan;
  if (key >= VK_F1 && key <= VK_F12) return machine::FunctionKeyScan(static_cast<int>(key - VK_F1) + 1);
  switch (key) {
    case VK_UP:
      return kUp;
    case VK_DOWN:
      return kDown;
    case VK_LEFT:
      return kLeft;
    case VK_RIGHT:
      return kRight;
    case VK_HOME:
      return kHome;
    case VK_END:
      return kEnd;
    case VK_PRIOR:
      return kPageUp;
    case VK_NEXT:
      return kPageDown;
    case VK_INSERT:
      return kInsert;
    case VK_DELETE:
      return kDelete;
    case VK_TAB:
      return Held(VK_SHIFT) ? kShiftTab : 0;
    default:
      return 0;
  }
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
