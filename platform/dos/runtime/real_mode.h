// The bridge to real mode that the start-up code offers: software interrupts and far calls with a
// register block, a halt until the next interrupt, and conventional memory as 32-bit pointers.
#pragma once

#include <cstdint>

namespace dos {

// The registers of a real-mode call, in and out (the layout the start-up code copies).
struct RealRegs {
  std::uint32_t eax = 0;
  std::uint32_t ebx = 0;
  std::uint32_t ecx = 0;
  std::uint32_t edx = 0;
  std::uint32_t esi = 0;
  std::uint32_t edi = 0;
  std::uint32_t ebp = 0;
  std::uint16_t ds = 0;
  std::uint16_t es = 0;
  std::uint16_t flags = 0;
  std::uint16_t unused = 0;

  std::uint16_t ax() const { return static_cast<std::uint16_t>(eax); }
  std::uint8_t al() const { return static_cast<std::uint8_t>(eax); }
  std::uint8_t ah() const { return static_cast<std::uint8_t>(eax >> 8); }
  std::uint16_t bx() const { return static_cast<std::uint16_t>(ebx); }
  std::uint16_t cx() const { return static_cast<std::uint16_t>(ecx); }
  std::uint16_t dx() const { return static_cast<std::uint16_t>(edx); }
  bool Carry() const { return (flags & 0x0001) != 0; }
  bool Zero() const { return (flags & 0x0040) != 0; }
};

}  // namespace dos

extern "C" {
// Linear address of the image's first byte; a conventional-memory address L is the pointer
// L - dos_image_base.
extern std::uint32_t dos_image_base;
extern std::uint16_t dos_psp_segment;
extern std::uint16_t dos_load_segment;
// Set by the real-mode Ctrl-Break handlers (INT 1Bh, 23h).
extern volatile std::uint8_t dos_break_flag;
// Offsets of the real-mode handlers in the load segment.
extern const char dos_break_handler[];
extern const char dos_critical_error_handler[];

void dos_real_int(std::uint32_t vector, dos::RealRegs* regs);
void dos_real_far_call(std::uint32_t farAddress, dos::RealRegs* regs);
// Halts in real mode until an interrupt has been served (the timer's, a millisecond away at the
// latest once the millisecond timer runs).
void dos_real_halt();
// Milliseconds counted since dos_timer_start, wrapping at 2^32.
extern volatile std::uint32_t dos_millisecond_count;
}

namespace dos {

inline std::uint32_t LinearAddress(const void* pointer) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer)) + dos_image_base;
}

template <typename T = std::uint8_t>
T* FromLinear(std::uint32_t linear) {
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(linear - dos_image_base));
}

// segment << 16 | offset of a linear address below 1 MiB, with the offset below 16.
inline std::uint32_t FarFromLinear(std::uint32_t linear) { return (linear >> 4) << 16 | (linear & 15); }
inline std::uint32_t LinearFromFar(std::uint32_t farPointer) {
  return (farPointer >> 16) * 16 + (farPointer & 0xFFFF);
}

inline std::uint16_t SegmentOf(const void* pointer) {
  return static_cast<std::uint16_t>(LinearAddress(pointer) >> 4);
}
inline std::uint16_t OffsetOf(const void* pointer) {
  return static_cast<std::uint16_t>(LinearAddress(pointer) & 15);
}

// The highest linear address real mode reaches (FFFF:FFFF).
inline constexpr std::uint32_t kRealModeEnd = 0x10FFF0;

// The program segment prefix DOS made for the program.
inline const std::uint8_t* Psp() { return FromLinear(static_cast<std::uint32_t>(dos_psp_segment) * 16); }

// INT 21h with the registers of `regs`.
inline void Dos(RealRegs& regs) { dos_real_int(0x21, &regs); }

}  // namespace dos
