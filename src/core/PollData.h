#pragma once
// What the poll cycle makes of the controller's answers: the trouble-code list, the
// VKT error bitmap's codes, and the converter channel values.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/DtcList.h"
#include "core/LinkProfile.h"

namespace qv {

// The trouble code of each bit of the VKT controller's error bitmap (bit 0 first).
extern const std::array<uint16_t, 32> ErrorBitmapCodes;

// A ReadDTCByStatus answer holds at most this many code triples after its count byte.
inline constexpr int kMaxDtcTriples = 84;

// The list of the answer `resp` ([58 n c1 c2 s ...], service identifier first): one
// entry per whole triple that the answer holds, at most the count byte's number and
// at most 84, each Saved. With `bitmap`, the first entry of each code whose bitmap bit
// is set becomes Current; codes of the bitmap that were not read add nothing.
TDtcList BuildDtcList(std::span<const uint8_t> resp, std::optional<uint32_t> bitmap);

// The 32-bit error bitmap that begins at byte `first` of a main record answer, high
// byte first; bytes beyond the answer count as 0.
uint32_t ErrorBitmapOf(std::span<const uint8_t> resp, int first);

// The value of a converter channel from the answer that holds its raw bytes (bytes
// beyond the answer count as 0), computed in extended precision.
long double AdcValue(const TAdcChannel& ch, std::span<const uint8_t> resp);

}  // namespace qv
