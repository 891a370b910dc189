// Keys as the browser names them (KeyboardEvent.key) to the codes a PC keyboard delivers.
#pragma once

#include <string_view>

#include "machine/screen/pc_keys.h"

namespace machine {

struct DomModifiers {
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
};

// `key` already carries Shift and Caps Lock for characters ("A", "!"); named keys ("Escape",
// "F5", "ArrowUp") give their PC code, Ctrl+C and Ctrl+Pause a Ctrl-Break. Keys a PC keyboard
// has no code for give nothing.
void DomKeyToPc(std::string_view key, DomModifiers mod, PcKeys& keys);

}  // namespace machine
