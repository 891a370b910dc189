// From the start-up code's first protected-mode call to DosMain and out again through DOS.
#include "platform/dos/runtime/start.h"

#include "platform/dos/runtime/real_mode.h"

extern "C" {
using Constructor = void (*)();
extern const Constructor __init_array_start[];
extern const Constructor __init_array_end[];
[[noreturn]] void dos_start32();
[[noreturn]] void dos_processor_fault(std::uint32_t vector, std::uint32_t address);
void dos_timer_start();
void dos_timer_stop();
}

namespace {

// One byte per vector, so sizeof gives their number; savedVectors keeps the old handlers in the
// same order.
constexpr std::uint8_t kBreakVectors[] = {0x1B, 0x23, 0x24};
std::uint32_t savedVectors[sizeof kBreakVectors];
bool vectorsTaken = false;
bool timerRunning = false;
dos::FaultHandler faultHandler = nullptr;

// INT 21h 35h returns the handler in ES:BX, packed here as segment << 16 | offset, the form
// SetVector splits again.
std::uint32_t GetVector(std::uint8_t vector) {
  dos::RealRegs regs;
  regs.eax = 0x3500 | vector;
  dos::Dos(regs);
  return static_cast<std::uint32_t>(regs.es) << 16 | regs.bx();
}

void SetVector(std::uint8_t vector, std::uint32_t farAddress) {
  dos::RealRegs regs;
  regs.eax = 0x2500 | vector;
  regs.ds = static_cast<std::uint16_t>(farAddress >> 16);
  regs.edx = farAddress & 0xFFFF;
  dos::Dos(regs);
}

// The handler symbols are already offsets in the load segment, so the pointer's value is used
// without adding dos_image_base.
std::uint32_t HandlerAddress(const char* handler) {
  return static_cast<std::uint32_t>(dos_load_segment) << 16 |
         static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handler));
}

void TakeVectors() {
  for (unsigned i = 0; i < sizeof kBreakVectors; ++i) savedVectors[i] = GetVector(kBreakVectors[i]);
  // Set once every old vector is saved and before the first is replaced, so Exit never writes back
  // an unfilled entry.
  vectorsTaken = true;
  SetVector(0x1B, HandlerAddress(dos_break_handler));
  SetVector(0x23, HandlerAddress(dos_break_handler));
  SetVector(0x24, HandlerAddress(dos_critical_error_handler));
}

}  // namespace

void dos_start32() {
  for (const Constructor* constructor = __init_array_start; constructor != __init_array_end; ++constructor) {
    (*constructor)();
  }
  TakeVectors();
  // Only the low byte survives: a result of 256 ends as exit code 0.
  dos::Exit(static_cast<std::uint8_t>(DosMain()));
}

void dos_processor_fault(std::uint32_t vector, std::uint32_t address) {
  if (faultHandler != nullptr) faultHandler(vector, address);
  dos::Exit(216);
}

namespace dos {

void StartMillisecondClock() {
  if (timerRunning) return;
  timerRunning = true;
  dos_timer_start();
}

void Exit(std::uint8_t code) {
  // Each flag is cleared before its undo step, so a processor fault that leads back here does not
  // repeat the step.
  if (timerRunning) {
    timerRunning = false;
    dos_timer_stop();
  }
  if (vectorsTaken) {
    vectorsTaken = false;
    // DOS does not restore INT 1Bh on termination; left in place, it would point into freed
    // memory.
    for (unsigned i = 0; i < sizeof kBreakVectors; ++i) SetVector(kBreakVectors[i], savedVectors[i]);
  }
  RealRegs regs;
  regs.eax = 0x4C00 | code;
  Dos(regs);
  __builtin_unreachable();
}

void SetFaultHandler(FaultHandler handler) { faultHandler = handler; }

}  // namespace dos
