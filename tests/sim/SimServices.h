#pragma once
// The controller services that a diagnostic window's "Сведения" menu uses, as rows
// of a simulated controller's table: the reset, the memory reads that fetch the VKT
// controller's learning memory, and the identification records.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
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

// A controller's identification records as their reads [21 id] and [1A id] give them
// (the whole answer, positive service identifier first), and the ones that
// WriteDataByLocalIdentifier [3B id text] replaces. Thread-safe.
class TSimIdent {
 public:
  void Set(TBytes request, TBytes answer);
  // Field `id` is written with [3B id text] and read back with `read` as [read[0] + 40,
  // read[1], text].
  void AllowWrite(uint8_t id, TBytes read);
  std::optional<TBytes> Answer(const TBytes& request) const;
  std::optional<TBytes> Write(const TBytes& request);
  // The read requests it holds, and whether any field can be written.
  std::vector<TBytes> Requests() const;
  bool Writable() const;

 private:
  mutable std::mutex mutex_;
  std::map<TBytes, TBytes> answers_;
  std::map<uint8_t, TBytes> writes_;
};

// A row per read request that `ident` holds, and one for the writes if any; records
// set later answer only through a row that exists.
std::vector<TSimRule> IdentRules(const std::shared_ptr<TSimIdent>& ident);

// Text in code page 1251 from UTF-8 (ASCII and Cyrillic; '?' for the rest).
TBytes Cp1251(std::string_view utf8);

}  // namespace qv::sim
