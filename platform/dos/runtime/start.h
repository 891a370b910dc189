// Start and end of a DOS program: the entry the program supplies, the one way out, and the hook
// that turns a processor exception into the program's own run-time error.
#pragma once

#include <cstdint>

// The program, run in protected mode after the static constructors with the Ctrl-Break and
// critical-error handlers installed. Its return value is the exit code.
int DosMain();

namespace dos {

// Reprograms the timer to interrupt every millisecond and counts in dos_millisecond_count; the
// BIOS keeps its tick count. Exit puts the timer's rate and INT 08h back. Once per program.
void StartMillisecondClock();

// Restores the timer and the interrupt vectors the program took over and ends the program
// (INT 21h 4Ch).
[[noreturn]] void Exit(std::uint8_t code);

// Called on a processor exception: vector and the faulting instruction's offset in the image.
// Without a handler the program ends with exit code 216.
using FaultHandler = void (*)(std::uint32_t vector, std::uint32_t address);
void SetFaultHandler(FaultHandler handler);

}  // namespace dos
