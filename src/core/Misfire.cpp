/*
 * Decodes the misfire answer into one text per window row. The first twelve rows are consecutive
 * 16-bit words, each formatted by the function at its index in kWordTexts; the remaining seven
 * come from single bits of one flag byte. The two tables and the row order must therefore change
 * together.
 */
#include "core/Misfire.h"

#include "graph/NumberFormat.h"

namespace qv {

namespace {

constexpr int kWordRows = 12;
constexpr size_t kFirstWordByte = 2;
constexpr size_t kFlagsByte = 26;

// The value text of one 16-bit little-endian field.
using TFieldText = QString (*)(uint16_t raw);

QString Adaptation(uint16_t raw) { return FormatFixed(raw * 2.384196185E-7, 9, 6); }
// The shift discards the lowest bit, so raw 7 shows as 3.
QString Halved(uint16_t raw) { return QString::number(raw >> 1); }
QString RangeAdaptation(uint16_t raw) { return FormatFixed(raw / 32768.0, 9, 4); }
QString Counter(uint16_t raw) { return QString::number(raw); }

// Rows 0 to 11 in order; the cylinder counters come as 2, 4, 3, 1.
const TFieldText kWordTexts[kWordRows] = {Adaptation,
                                          Halved,
                                          Halved,
                                          Halved,
                                          RangeAdaptation,
                                          RangeAdaptation,
                                          RangeAdaptation,
                                          RangeAdaptation,
                                          Counter,
                                          Counter,
                                          Counter,
                                          Counter};
// Rows 12 to 18: a clear bit reads "ДА"; bit 6 is not shown.
constexpr uint8_t kFlagMasks[kMisfireRows - kWordRows] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x80};

}  // namespace

QString YesNoText(bool flag) { return flag ? QStringLiteral("ДА") : QStringLiteral("НЕТ"); }

TMisfireRows DecodeMisfireResponse(std::span<const uint8_t> response) {
  TMisfireRows rows;
  for (int row = 0; row < kWordRows; ++row) {
    const size_t at = kFirstWordByte + 2 * size_t(row);
    // Both bytes of the word must be present. Row 4 uses bytes 10 and 11, so an answer of 11 bytes
    // leaves it empty instead of showing half a value.
    if (at + 1 < response.size()) rows[row] = kWordTexts[row](uint16_t(response[at] | response[at + 1] << 8));
  }
  // The flag byte directly follows the twelve words (2 + 2 * 12 = 26); an answer of 26 bytes or
  // fewer leaves rows 12 to 18 empty.
  if (kFlagsByte < response.size())
    for (int k = 0; k < kMisfireRows - kWordRows; ++k)
      rows[kWordRows + k] = YesNoText((response[kFlagsByte] & kFlagMasks[k]) == 0);
  return rows;
}

}  // namespace qv
