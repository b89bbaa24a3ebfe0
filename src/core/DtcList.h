#pragma once
// The trouble codes as the poll cycle reads them and the trouble-code window lists them.

#include <array>
#include <cstdint>

namespace qv {

struct TDtcListEntry {
  uint16_t Code = 0;    // shown as "P" and four hexadecimal digits; 0 ends the list
  uint8_t Current = 0;  // non-zero: the fault is present now
  uint8_t Saved = 0;    // non-zero: the code is stored
};
static_assert(sizeof(TDtcListEntry) == 4);

// Zero-filled; the list ends at the first entry whose Code is 0.
using TDtcList = std::array<TDtcListEntry, 256>;

}  // namespace qv
