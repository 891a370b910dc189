// What the compiler's C++ code refers to besides the C routines: destructor registration (a DOS
// program never runs its static destructors: it ends through DOS), the pure virtual trap, and the
// deleting destructors' operator delete, which nothing calls (no object is made with new).
#include <cstddef>

#include "platform/dos/runtime/start.h"

extern "C" {
void* __dso_handle = nullptr;
int __cxa_atexit(void (*)(void*), void*, void*) { return 0; }
void __cxa_pure_virtual() { dos::Exit(216); }
}

void operator delete(void*) noexcept {}
void operator delete(void*, std::size_t) noexcept {}

// What the library's range checks call (std::string_view::substr past the end): a program fault.
namespace std {
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) { dos::Exit(216); }
}  // namespace std
