#pragma once
// Millisecond time on the monotonic clock, immune to changes of the wall clock.

#include <cstdint>

namespace qv {

// Milliseconds since an arbitrary start; wraps after about 49.7 days, so callers
// compare two readings by their unsigned difference.
uint32_t GetTickCount();

// Blocks the calling thread for at least `ms` milliseconds (0 only yields).
void Sleep(uint32_t ms);

}  // namespace qv
