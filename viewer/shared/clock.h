// The viewer's only clock: the machine's millisecond clock, wrapping once a day.
#pragma once

#include <cstdint>

#include "machine/machine.h"

std::int32_t ClockMs(machine::Machine& machine);
// later - earlier, with one day added when the clock wrapped in between.
std::int32_t ElapsedMs(std::int32_t earlier, std::int32_t later);
