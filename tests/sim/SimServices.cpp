/*
 * Supplies the table rows for resets, memory reads and identification records, together with the
 * stores behind them. The rows share ownership of TSimMemory and TSimIdent, so a test that keeps
 * its own pointer can change the data while the rows answer. Each store's mutex guards one call at
 * a time, not a sequence of calls. A write through TSimIdent replaces the stored answer that later
 * reads return.
 */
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
    // Both rows demand a length of 2, so r[1] exists. It echoes the mode, giving 51 01 or 51 90.
    return TBytes{0x51, r[1]};
  };
  std::vector<TSimRule> rules{{{0x11, 0x01}, 2, reset}};
  if (clearingLearning) rules.push_back({{0x11, 0x90}, 2, reset});
  return rules;
}

TSimMemory::TSimMemory() : bytes_(kMemorySize, 0) {
  // The casts keep the low byte: offset 1 holds 87 in Bank1 and 7B in Bank2. Factors 7 and 5 are
  // odd, so no value repeats within a bank. The banks still agree at offsets 0, 64, 128 and 192.
  for (size_t n = 0; n < 256; ++n) {
    bytes_[Bank1 + n] = static_cast<uint8_t>(0x80 + n * 7);
    bytes_[Bank2 + n] = static_cast<uint8_t>(0x80 - n * 5);
  }
}

void TSimMemory::Write(uint16_t address, std::span<const uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  // A 16-bit address is below kMemorySize, so the subtraction cannot wrap; FFFF leaves one byte.
  // Bytes beyond the top are dropped.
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
            // Checked here because Read shortens a long read instead of refusing it. The sum is
            // not cut to 16 bits: FFF0 with 10 bytes gives 10000 and passes, with 40 it gives
            // 10030 and is refused.
            if (count == 0 || count > kMaxRead || address + count > kMemorySize) return TBytes{0x7F, 0x23, 0x31};
            TBytes answer{0x63};
            const TBytes bytes = memory->Read(address, count);
            answer.insert(answer.end(), bytes.begin(), bytes.end());
            return answer;
          }};
}

void TSimIdent::Set(TBytes request, TBytes answer) {
  std::lock_guard lock(mutex_);
  answers_[std::move(request)] = std::move(answer);
}

void TSimIdent::AllowWrite(uint8_t id, TBytes read) {
  std::lock_guard lock(mutex_);
  // `read` must hold at least two bytes, since Write uses the first two to build the new answer.
  writes_[id] = std::move(read);
}

std::optional<TBytes> TSimIdent::Answer(const TBytes& request) const {
  std::lock_guard lock(mutex_);
  const auto a = answers_.find(request);
  if (a == answers_.end()) return TBytes{0x7F, request[0], 0x31};
  return a->second;
}

std::optional<TBytes> TSimIdent::Write(const TBytes& request) {
  std::lock_guard lock(mutex_);
  // A request without a field identifier takes the same refusal as an unknown field.
  const auto w = request.size() >= 2 ? writes_.find(request[1]) : writes_.end();
  if (w == writes_.end()) return TBytes{0x7F, 0x3B, 0x31};
  // If field 90 is read with 1A 90, then 3B 90 41 42 stores 5A 90 41 42 under that read and is
  // answered 7B 90.
  TBytes answer{static_cast<uint8_t>(w->second[0] + 0x40), w->second[1]};
  answer.insert(answer.end(), request.begin() + 2, request.end());
  answers_[w->second] = std::move(answer);
  return TBytes{0x7B, request[1]};
}

std::vector<TBytes> TSimIdent::Requests() const {
  std::lock_guard lock(mutex_);
  std::vector<TBytes> out;
  for (const auto& a : answers_) out.push_back(a.first);
  return out;
}

bool TSimIdent::Writable() const {
  std::lock_guard lock(mutex_);
  return !writes_.empty();
}

std::vector<TSimRule> IdentRules(const std::shared_ptr<TSimIdent>& ident) {
  std::vector<TSimRule> rules;
  // Requests returns copies, so moving from them leaves the store's keys intact, and its lock is
  // released before the loop runs.
  for (TBytes& request : ident->Requests())
    rules.push_back({std::move(request), 2, [ident](const TBytes& r, TSimState&) { return ident->Answer(r); }});
  if (ident->Writable())
    rules.push_back({{0x3B}, -1, [ident](const TBytes& r, TSimState&) { return ident->Write(r); }});
  return rules;
}

TBytes Cp1251(std::string_view utf8) {
  TBytes out;
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<uint8_t>(utf8[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      // Five bits of the lead byte and six of the next form the code point: D0 90 gives 410, which
      // becomes C0. Ё and ё lie outside the 410 to 44F run and need their own codes.
      const uint32_t u = (c & 0x1Fu) << 6 | (static_cast<uint8_t>(utf8[i + 1]) & 0x3Fu);
      if (u >= 0x410 && u <= 0x44F)
        out.push_back(static_cast<uint8_t>(0xC0 + u - 0x410));
      else if (u == 0x401)
        out.push_back(0xA8);
      else if (u == 0x451)
        out.push_back(0xB8);
      else
        out.push_back('?');
      i += 2;
      continue;
    }
    // A longer sequence becomes a single '?', as its continuation bytes are skipped: E2 84 96
    // gives one, not three.
    out.push_back('?');
    ++i;
    while (i < utf8.size() && (static_cast<uint8_t>(utf8[i]) & 0xC0) == 0x80) ++i;
  }
  return out;
}

}  // namespace qv::sim
