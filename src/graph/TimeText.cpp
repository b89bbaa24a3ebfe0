/*
 * Writes a time of day digit by digit into a caller's buffer; the QString form wraps that.
 */
#include "graph/TimeText.h"

namespace qv {

int FormatMsTime(uint32_t ms, char* out) {
  const uint32_t dayMs = ms % 86400000u;
  const uint32_t h = dayMs / 3600000u, m = dayMs / 60000u % 60, s = dayMs / 1000u % 60;
  // Taken from ms directly: a day is a whole number of seconds, so dayMs would give the same
  // digits.
  const uint32_t hundredths = ms / 10 % 100;
  char* p = out;
  if (h >= 10) *p++ = static_cast<char>('0' + h / 10);
  *p++ = static_cast<char>('0' + h % 10);
  for (uint32_t two : {m, s}) {
    *p++ = ':';
    *p++ = static_cast<char>('0' + two / 10);
    *p++ = static_cast<char>('0' + two % 10);
  }
  *p++ = '.';
  *p++ = static_cast<char>('0' + hundredths / 10);
  *p++ = static_cast<char>('0' + hundredths % 10);
  // No terminating zero is written, so the caller needs this length.
  return static_cast<int>(p - out);
}

QString FormatMsTime(uint32_t ms) {
  char buf[kMsTimeTextMax];
  return QString::fromLatin1(buf, FormatMsTime(ms, buf));
}

}  // namespace qv
