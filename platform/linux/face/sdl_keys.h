// SDL key presses turned into PC keys: printable characters (top-row and keypad digits
// included) as themselves, Esc, Enter, Backspace and Tab as their codes, arrows, function and
// editing keys and Alt with a letter or digit as 0 and their scan code, Ctrl+C and Ctrl+Break
// as Ctrl-Break.
#pragma once

#include <SDL.h>

#include "machine/screen/pc_keys.h"

namespace machine {

// Appends what the key `sym`, pressed with the modifiers `mod`, delivers; nothing for keys
// that deliver no character (Shift alone, Caps Lock, ...).
void SdlKeyToPc(SDL_Keycode sym, std::uint16_t mod, PcKeys& keys);

}  // namespace machine
