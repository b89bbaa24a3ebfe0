#include <gtest/gtest.h>

#include "core/SaveRange.h"

using namespace qv;

TEST(SaveRange, BetweenMarksInEitherOrderAndOnOneRecord) {
  const struct {
    int32_t mark1, mark2, recordCount, first, count;
  } cases[] = {
      {5, 10, 20, 5, 5},
      {10, 5, 20, 5, 5},  // records 5 to 9
      {7, 7, 20, 7, 1},   // record 7 alone
      {0, 19, 20, 0, 19},
      {19, 19, 20, 19, 1},
      // Marks left from an earlier, longer recording: nothing past the end is saved.
      {5, 30, 20, 5, 15},
      {25, 30, 20, 20, 0},
      {20, 20, 20, 20, 0},
      {3, 8, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const TRecordRange r = RangeBetweenMarks(c.mark1, c.mark2, c.recordCount);
    EXPECT_EQ(r.First, c.first) << c.mark1 << " " << c.mark2 << " of " << c.recordCount;
    EXPECT_EQ(r.Count, c.count) << c.mark1 << " " << c.mark2 << " of " << c.recordCount;
  }
}

TEST(SaveRange, WithoutMarksEverythingBeforeTheRightEdge) {
  const struct {
    int64_t rightEdge;
    int32_t recordCount, count;
  } cases[] = {
      {9, 10, 9},           // live: all but the newest record
      {4, 10, 4},           // paused and moved back
      {10, 10, 10},         // right after opening: the edge is one past the last record
      {0, 0, 0},            // nothing recorded yet
      {-1, 10, 0},          // nothing drawn yet
      {1LL << 40, 10, 10},  // an edge from outside the buffer
  };
  for (const auto& c : cases) {
    const TRecordRange r = RangeBefore(c.rightEdge, c.recordCount);
    EXPECT_EQ(r.First, 0) << c.rightEdge;
    EXPECT_EQ(r.Count, c.count) << c.rightEdge;
  }
}
