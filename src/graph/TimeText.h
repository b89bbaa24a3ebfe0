#pragma once
// The time text of graph point labels and of the text export.

#include <QString>
#include <cstdint>

namespace qv {

// Ms as the time of day after midnight, "H:MM:SS" (hours not padded), a full stop
// and the hundredths truncated to two digits: 61234 gives "0:01:01.23".
QString FormatMsTime(uint32_t ms);
// The same text appended to `out` without allocating; returns the characters written.
int FormatMsTime(uint32_t ms, char* out);
// Room that FormatMsTime needs at `out`.
constexpr int kMsTimeTextMax = 16;

}  // namespace qv
