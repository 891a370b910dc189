// What the Windows viewer would otherwise take from the C runtime, which it does without: the
// memory functions the compiler calls, the heap for the few objects made with new, and the end of
// a program that cannot go on. Compiled without link-time optimisation and without turning its
// loops back into calls of these very functions.
#include <windows.h>

#include <cstddef>
#include <new>

extern "C" {

void* memcpy(void* destination, const void* source, std::size_t count) {
  auto* out = static_cast<unsigned char*>(destination);
  const auto* in = static_cast<const unsigned char*>(source);
  while (count-- > 0) *out++ = *in++;
  return destination;
}

void* memmove(void* destination, const void* source, std::size_t count) {
  auto* out = static_cast<unsigned char*>(destination);
  const auto* in = static_cast<const unsigned char*>(source);
  if (out <= in || out >= in + count) return memcpy(destination, source, count);
  while (count-- > 0) out[count] = in[count];
  return destination;
}

void* memset(void* destination, int value, std::size_t count) {
  auto* out = static_cast<unsigned char*>(destination);
  while (count-- > 0) *out++ = static_cast<unsigned char>(value);
  return destination;
}

int memcmp(const void* a, const void* b, std::size_t count) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  for (; count > 0; --count, ++x, ++y) {
    if (*x != *y) return *x < *y ? -1 : 1;
  }
  return 0;
}

void* memchr(const void* block, int value, std::size_t count) {
  const auto* p = static_cast<const unsigned char*>(block);
  for (; count > 0; --count, ++p) {
    if (*p == static_cast<unsigned char>(value)) return const_cast<unsigned char*>(p);
  }
  return nullptr;
}

std::size_t strlen(const char* text) {
  std::size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

// A program fault: the process ends as an aborted one does.
[[noreturn]] void abort() { ExitProcess(3); }

// A pure virtual function called during construction or destruction: a program fault.
[[noreturn]] void __cxa_pure_virtual() { ExitProcess(3); }

}  // extern "C"

void* operator new(std::size_t bytes) {
  void* block = HeapAlloc(GetProcessHeap(), 0, bytes == 0 ? 1 : bytes);
  if (block == nullptr) ExitProcess(203);
  return block;
}

void operator delete(void* block) noexcept {
  if (block != nullptr) HeapFree(GetProcessHeap(), 0, block);
}
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
