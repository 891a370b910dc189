// Keys from a window's messages as the PC keyboard delivers them: characters from WM_CHAR, the
// keys without a character (arrows, function keys, ...) from WM_KEYDOWN as 0 then the scan
// code, Alt with a letter or digit from WM_SYSCHAR, Ctrl+C and Ctrl+Break as Ctrl-Break.
#pragma once

#include <windows.h>

#include "machine/screen/pc_keys.h"

namespace windows {

// True when the message was a key and went into `keys`: it needs no default handling.
bool TranslateKeyMessage(UINT message, WPARAM wParam, machine::PcKeys& keys);

}  // namespace windows
