// The terminal while it shows the picture: raw keyboard input, hidden cursor, the alternate
// screen; and the way back to the user's own state on every way out (the normal end, errors,
// Ctrl+C, SIGTERM, SIGHUP and the other ending signals, exit).
#pragma once

#include <string_view>

namespace machine::terminal {

// Takes over the terminal on `outputFd`, keys to be read from `inputFd` (-1: none). False when
// `outputFd` is not a terminal.
bool Enter(int inputFd, int outputFd);
// Gives the terminal back as it was, then writes the console lines held meanwhile. Does
// nothing when the terminal is not taken; safe inside a signal handler.
void Leave();
// Holds a console line until Leave. False when no room is left for it.
bool HoldLine(std::string_view line);
// True once after the terminal's size changed.
bool TakeResize();

// Writes all of `bytes` to `fd`, waiting while the terminal is busy; safe inside a signal handler.
void WriteAll(int fd, std::string_view bytes);

}  // namespace machine::terminal
