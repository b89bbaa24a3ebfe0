/*
 * Turns two marks or a right edge into a record range cut to the recording.
 */
#include "core/SaveRange.h"

#include <algorithm>

namespace qv {

namespace {
TRecordRange Clamped(int64_t first, int64_t end, int32_t recordCount) {
  const int64_t n = std::max<int32_t>(recordCount, 0);
  first = std::clamp<int64_t>(first, 0, n);
  // The lower bound is first, so Count cannot go negative: marks 120 and 150 in 100 records give
  // 100, 100 and Count 0.
  end = std::clamp<int64_t>(end, first, n);
  return {static_cast<int32_t>(first), static_cast<int32_t>(end - first)};
}
}  // namespace

TRecordRange RangeBetweenMarks(int32_t mark1, int32_t mark2, int32_t recordCount) {
  int64_t first = std::min(mark1, mark2);
  int64_t end = std::max(mark1, mark2);
  if (first == end) ++end;
  return Clamped(first, end, recordCount);
}

TRecordRange RangeBefore(int64_t rightEdge, int32_t recordCount) { return Clamped(0, rightEdge, recordCount); }

}  // namespace qv
