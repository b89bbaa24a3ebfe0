/*
 * Wraps the standard library's steady clock and thread sleep as free functions without state.
 */
#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace qv {

uint32_t GetTickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  // The cast keeps the low 32 bits: 2^32 + 5 ms reads as 5.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void Sleep(uint32_t ms) {
  if (ms == 0)
    std::this_thread::yield();
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace qv
