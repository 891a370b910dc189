// What the shipped viewer would otherwise take from the C++ runtime library: it links only the C
// library, which saves a library load at every start and the library's import tables in every
// self-viewing file. Its few dynamic objects (the host's screens) come from malloc; a program
// that cannot get that memory ends as one out of memory does. No library the program is linked
// with asks for these, so they are not exported: the libraries loaded later (SDL2 and the
// graphics drivers under it) keep their own.
#include <cstdlib>
#include <new>

void* operator new(std::size_t bytes) {
  void* block = std::malloc(bytes == 0 ? 1 : bytes);
  if (block == nullptr) std::abort();
  return block;
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

// A pure virtual function called during construction or destruction: a program fault.
extern "C" void __cxa_pure_virtual() { std::abort(); }
