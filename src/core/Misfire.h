#pragma once
// The misfire-detection statistics of the VKT controller: its answer to [21 04]
// (ReadDataByLocalIdentifier 0x04) as the value texts of the misfire window's rows.

#include <QString>
#include <array>
#include <cstdint>
#include <span>

namespace qv {

inline constexpr int kMisfireRows = 19;

// One value text per row: 0 the rotation-unevenness adaptation, 1 to 3 the learning
// counters of ranges 2 to 4, 4 to 7 the unevenness adaptation of ranges 1 to 4, 8 to 11
// the misfire counters of cylinders 2, 4, 3 and 1, 12 to 17 the six inhibit conditions
// (bits 0 to 5 of byte 26) and 18 the detection enable (bit 7).
using TMisfireRows = std::array<QString, kMisfireRows>;

// "ДА" when `flag` is true, else "НЕТ".
QString YesNoText(bool flag);

// The rows of the positive response, service identifier first. A row whose bytes lie
// beyond the response is empty.
TMisfireRows DecodeMisfireResponse(std::span<const uint8_t> response);

}  // namespace qv
