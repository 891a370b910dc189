// The millisecond clock on DOS, from the BIOS tick count at 0040:006Ch: 55 ms a tick (18.2 ticks
// a second), the count's return to 0 at midnight carried over so that the clock never runs back.
#include "platform/dos/face/dos_machine.h"
#include "platform/dos/runtime/real_mode.h"

namespace dos {

namespace {

constexpr std::uint32_t kTickCount = 0x46C;
constexpr std::uint32_t kTicksPerDay = 0x1800B0;
constexpr std::uint32_t kMsPerTick = 55;

}  // namespace

std::uint32_t DosMachine::MillisecondClock() {
  const std::uint32_t ticks = *FromLinear<const volatile std::uint32_t>(kTickCount);
  if (!clockStarted_) {
    clockStarted_ = true;
    lastTicks_ = ticks;
  }
  const std::uint32_t passed = ticks >= lastTicks_ ? ticks - lastTicks_ : ticks + kTicksPerDay - lastTicks_;
  lastTicks_ = ticks;
  clockMs_ += passed * kMsPerTick;
  return clockMs_;
}

}  // namespace dos
