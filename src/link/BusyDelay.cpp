#include "link/BusyDelay.h"

#include <algorithm>
#include <chrono>

#include "link/ComPort.h"
#include "platform/Clock.h"

namespace qv {

uint32_t DelayLoopsPer40us = 0;

namespace {

using Clock = std::chrono::steady_clock;

// The loop the calibration measures; the empty asm keeps the compiler from
// removing or shortening it.
void SpinLoop(uint32_t passes) {
  for (uint32_t i = 0; i < passes; ++i) asm volatile("" ::: "memory");
}

}  // namespace

void CalibrateDelay() {
  Sleep(50);
  const Clock::time_point t0 = Clock::now();
  SpinLoop(100000001);
  // Microseconds, never 0: a millisecond tick could read 0 on a fast machine.
  const uint64_t elapsedUs =
      std::max<int64_t>(1, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count());
  DelayLoopsPer40us = static_cast<uint32_t>(std::clamp<uint64_t>(100000000ull * 40 / elapsedUs, 1, UINT32_MAX));
  ComPortOpen = false;
}

void BusyDelay(int32_t units) {
  if (units <= 0) return;
  // The clock decides when the time is up, so a processor that changes its speed
  // after the calibration cannot stretch or shorten the pulse; the calibrated loop
  // only paces the clock readings at about one per 40 us.
  const Clock::time_point end = Clock::now() + std::chrono::microseconds(int64_t{units} * 40);
  while (Clock::now() < end) SpinLoop(DelayLoopsPer40us);
}

}  // namespace qv
