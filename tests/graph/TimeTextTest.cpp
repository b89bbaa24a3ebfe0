/*
 * Checks milliseconds shown as a time of day: hundredths are cut, not rounded (999 gives
 * 0:00:00.99), and the hours start again after a day, so 86400000 gives 0:00:00.00.
 */
#include <gtest/gtest.h>

#include "graph/TimeText.h"

TEST(FormatMsTime, TimeOfDayAndTruncatedHundredths) {
  const struct {
    uint32_t ms;
    const char* text;
  } cases[] = {
      {0, "0:00:00.00"},
      {5, "0:00:00.00"},
      {10, "0:00:00.01"},
      {61234, "0:01:01.23"},
      {3723405, "1:02:03.40"},
      {86399999, "23:59:59.99"},
      {86400000, "0:00:00.00"},
      {999, "0:00:00.99"},
      {1000, "0:00:01.00"},
      {4294967295u, "17:02:47.29"},
      {36000000, "10:00:00.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(qv::FormatMsTime(c.ms), QString(c.text)) << c.ms;
}
