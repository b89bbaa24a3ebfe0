#include "sim/SimServices.h"

#include <algorithm>

namespace qv::sim {

namespace {

constexpr size_t kMemorySize = 0x10000;
constexpr size_t kMaxRead = 254;  // an answer carries at most 255 bytes, [63] first

}  // namespace

std::vector<TSimRule> ResetRules(const TSimProfile& profile, bool clearingLearning) {
  const uint32_t initBaud = profile.InitBaud;
  const auto reset = [initBaud](const TBytes& r, TSimState& s) -> std::optional<TBytes> {
    // The answer still goes out; the controller then starts over, asleep.
    s = TSimState{};
    s.Baud = initBaud;
    return TBytes{0x51, r[1]};
  };
  std::vector<TSimRule> rules{{{0x11, 0x01}, 2, reset}};
  if (clearingLearning) rules.push_back({{0x11, 0x90}, 2, reset});
  return rules;
}

TSimMemory::TSimMemory() : bytes_(kMemorySize, 0) {
  for (size_t n = 0; n < 256; ++n) {
    bytes_[Bank1 + n] = static_cast<uint8_t>(0x80 + n * 7);
    bytes_[Bank2 + n] = static_cast<uint8_t>(0x80 - n * 5);
  }
}

void TSimMemory::Write(uint16_t address, std::span<const uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  const size_t n = std::min(bytes.size(), kMemorySize - address);
  std::copy_n(bytes.begin(), n, bytes_.begin() + address);
}

TBytes TSimMemory::Read(uint16_t address, size_t count) const {
  std::lock_guard lock(mutex_);
  const size_t n = std::min(count, kMemorySize - address);
  return TBytes(bytes_.begin() + address, bytes_.begin() + static_cast<long>(address + n));
}

TSimRule MemoryReadRule(std::shared_ptr<TSimMemory> memory) {
  return {{0x23, 0x00}, 5, [memory = std::move(memory)](const TBytes& r, TSimState&) -> std::optional<TBytes> {
            const auto address = static_cast<uint16_t>(r[2] << 8 | r[3]);
            const size_t count = r[4];
            if (count == 0 || count > kMaxRead || address + count > kMemorySize) return TBytes{0x7F, 0x23, 0x31};
            TBytes answer{0x63};
            const TBytes bytes = memory->Read(address, count);
            answer.insert(answer.end(), bytes.begin(), bytes.end());
            return answer;
          }};
}

}  // namespace qv::sim
