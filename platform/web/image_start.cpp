// Run-time error locations count from the program image's start; a WebAssembly module's code
// has its own address space, so they count from 0.
extern "C" const char __executable_start[1] = {};
