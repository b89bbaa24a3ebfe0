#pragma once
// The busy-wait of the wake-up pulses: exact to a few microseconds and never
// interrupted by the message loop.

#include <cstdint>

namespace qv {

// Passes of the busy loop that take 40 us on this machine, measured by CalibrateDelay.
extern uint32_t DelayLoopsPer40us;

// Measures the busy loop, once at start-up; also marks the port closed.
void CalibrateDelay();
// Spins for units * 40 us; units <= 0 returns at once.
void BusyDelay(int32_t units);

}  // namespace qv
