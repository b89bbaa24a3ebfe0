#pragma once
// The controller services that a diagnostic window's "Сведения" menu uses, as rows
// of a simulated controller's table: the reset, and the memory reads that fetch the
// VKT controller's learning memory.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "sim/SimProfile.h"

namespace qv::sim {

// [11 01], the reset as at power-on, and with `clearingLearning` also [11 90], the
// reset that clears the learning memory: answered, after which the controller
// restarts and sleeps until the next wake-up.
std::vector<TSimRule> ResetRules(const TSimProfile& profile, bool clearingLearning);

// The controller's memory as ReadMemoryByAddress [23 00 hi lo n] sees it: 64 KiB,
// the two learning-memory banks at FD00 and FE00 filled with distinct values, the
// rest zero. Thread-safe: the simulator's thread reads while a test writes.
class TSimMemory {
 public:
  static constexpr uint16_t Bank1 = 0xFD00;
  static constexpr uint16_t Bank2 = 0xFE00;

  TSimMemory();
  void Write(uint16_t address, std::span<const uint8_t> bytes);
  // `count` bytes from `address`; reads past the top end at it.
  TBytes Read(uint16_t address, size_t count) const;

 private:
  mutable std::mutex mutex_;
  std::vector<uint8_t> bytes_;
};

// Answers [23 00 hi lo n] with [63] and n bytes of `memory` (n 1..254); a read of
// another length or beyond the memory is refused with [7F 23 31].
TSimRule MemoryReadRule(std::shared_ptr<TSimMemory> memory);

}  // namespace qv::sim
