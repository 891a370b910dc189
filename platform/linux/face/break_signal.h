// Ctrl+C typed in the terminal the program runs from (SIGINT), taken as the console's Ctrl-Break.
#pragma once

namespace machine {

// From now on SIGINT no longer ends the process; it is remembered for the next key check.
void CatchInterruptAsBreak();
// True once for each time SIGINT arrived since the last call.
bool TakeInterrupt();
// True while a SIGINT waits to be taken.
bool InterruptPending();

}  // namespace machine
