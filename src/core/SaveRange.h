#pragma once
// Which records a save covers. Record numbers, not addresses, so that a mark or a
// right edge lying beyond the recording can never make a save read outside it.

#include <cstdint>

namespace qv {

// Records [First, First + Count) of the recording.
struct TRecordRange {
  int32_t First = 0;
  int32_t Count = 0;
};

// Both marks set (record numbers >= 0, in any order): from the earlier marked record
// up to, not including, the later one; both on one record gives that record alone.
// Whatever lies beyond the `recordCount` records of the recording is left out.
TRecordRange RangeBetweenMarks(int32_t mark1, int32_t mark2, int32_t recordCount);

// No marks: every record before `rightEdge`, the record the graphs drew last at their
// right edge; kept inside the recording likewise.
TRecordRange RangeBefore(int64_t rightEdge, int32_t recordCount);

}  // namespace qv
