/*
 * Turns one SDL key press into at most one PC key, or into the Ctrl-Break flag. SdlKeyToPc tests
 * in a fixed order: Ctrl-Break, keys with codes of their own, extended keys, keypad characters,
 * then printable ones under Alt, Ctrl, Caps Lock and Shift. The extended and keypad lookups answer
 * 0 for a key that is not theirs, which passes it on to the next test.
 */
#include "platform/linux/face/sdl_keys.h"

#include <string_view>

namespace machine {

namespace {

std::uint8_t ExtendedScan(SDL_Keycode sym) {
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return FunctionKeyScan(static_cast<int>(sym - SDLK_F1) + 1);
  switch (sym) {
    case SDLK_UP:
      return scan::kUp;
    case SDLK_DOWN:
      return scan::kDown;
    case SDLK_LEFT:
      return scan::kLeft;
    case SDLK_RIGHT:
      return scan::kRight;
    case SDLK_HOME:
      return scan::kHome;
    case SDLK_END:
      return scan::kEnd;
    case SDLK_PAGEUP:
      return scan::kPageUp;
    case SDLK_PAGEDOWN:
      return scan::kPageDown;
    case SDLK_INSERT:
      return scan::kInsert;
    case SDLK_DELETE:
      return scan::kDelete;
    default:
      return 0;
  }
}

// The keypad's keys give their characters whatever the Num Lock state.
char KeypadCharacter(SDL_Keycode sym) {
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return static_cast<char>('1' + (sym - SDLK_KP_1));
  switch (sym) {
    case SDLK_KP_0:
      return '0';
    case SDLK_KP_PERIOD:
      return '.';
    case SDLK_KP_PLUS:
      return '+';
    case SDLK_KP_MINUS:
      return '-';
    case SDLK_KP_MULTIPLY:
      return '*';
    case SDLK_KP_DIVIDE:
      return '/';
    default:
      return 0;
  }
}

// Shift on the US layout's keys that are not letters; SDL names every key by its unshifted
// character.
char Shifted(char c) {
  // The two strings pair by position, so they must keep the same length and order: '2' at index 1
  // gives '@'.
  static constexpr std::string_view kPlain = "1234567890-=[]\\;',./`";
  static constexpr std::string_view kShift = "!@#$%^&*()_+{}|:\"<>?~";
  const std::size_t at = kPlain.find(c);
  return at == std::string_view::npos ? c : kShift[at];
}

}  // namespace

void SdlKeyToPc(SDL_Keycode sym, std::uint16_t mod, PcKeys& keys) {
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool alt = (mod & KMOD_ALT) != 0;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  // Tested first, since Ctrl with C would otherwise end as the character code 3 further down.
  if (ctrl && (sym == SDLK_c || sym == SDLK_PAUSE)) {
    keys.ctrlBreak = true;
    return;
  }
  switch (sym) {
    case SDLK_ESCAPE:
      keys.Key(kEscKey);
      return;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      keys.Key('\r');
      return;
    case SDLK_BACKSPACE:
      keys.Key(kBackspaceKey);
      return;
    case SDLK_TAB:
      if (shift) {
        keys.Extended(scan::kShiftTab);
      } else {
        keys.Key('\t');
      }
      return;
    default:
      break;
  }
  if (const std::uint8_t extended = ExtendedScan(sym); extended != 0) {
    keys.Extended(extended);
    return;
  }
  if (const char keypad = KeypadCharacter(sym); keypad != 0) {
    keys.Key(static_cast<std::uint8_t>(keypad));
    return;
  }
  // Past this line sym is printable ASCII, so the cast to char keeps its value.
  if (sym < 0x20 || sym > 0x7E) return;
  const char c = static_cast<char>(sym);
  const bool letter = c >= 'a' && c <= 'z';
  // Alt goes before Ctrl, so with both held only the Alt scan code counts; a character without one
  // delivers nothing.
  if (alt) {
    if (const std::uint8_t altScan = AltScan(c); altScan != 0) keys.Extended(altScan);
    return;
  }
  if (ctrl) {
    // The low five bits number the letter: 'a' (0x61) gives 1, 'z' (0x7A) gives 26.
    if (letter) keys.Key(static_cast<std::uint8_t>(c & 0x1F));
    return;
  }
  if (letter) {
    // Shift and Caps Lock cancel each other: both on give a lower-case letter.
    const bool upper = shift != ((mod & KMOD_CAPS) != 0);
    keys.Key(static_cast<std::uint8_t>(upper ? c - 'a' + 'A' : c));
    return;
  }
  keys.Key(static_cast<std::uint8_t>(shift ? Shifted(c) : c));
}

}  // namespace machine
