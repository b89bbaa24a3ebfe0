/*
 * Measures the stretch between a recording's two marks and words the result. MeasureMarkedStretch
 * turns the marks into record numbers, orders and limits them, then walks neighbouring records
 * once, summing air and collecting extremes. The result stays in raw units such as half degrees;
 * MeasurementText converts them for display.
 */
#include "core/Measurement.h"

#include <algorithm>

#include "graph/NumberFormat.h"
#include "graph/TimeText.h"

namespace qv {

namespace {

constexpr int32_t kCoolantBase = 40;   // raw coolant byte of 0 °C
constexpr long double kFlowToGs = 36;  // tenths of kg/h per g/s
constexpr int kTypeUnsignedByte = 0;
constexpr int kTypeSignedByte = 1;
constexpr int kTypeUnsigned16 = 2;

// The air flow of a record in grams per second.
double AirFlow(const uint8_t* r, const TMeasurementLayout& l) {
  // Tenths of kg/h to g/s: raw 360 is 36 kg/h, and 360 / 36 gives 10 g/s.
  return static_cast<double>(ReadRawValue(r, static_cast<uint16_t>(l.AirFlowOffset), kTypeUnsigned16, 0) / kFlowToGs);
}

// A fixed-point text at least `width` characters wide, padded with spaces in front.
QString Fixed(double v, int width, int decimals, const QString& sep) {
  constexpr int kPrecision = 18;
  return FormatFixed(v, kPrecision, decimals, sep).rightJustified(width, QLatin1Char(' '));
}

}  // namespace

std::optional<TMeasurement> MeasureMarkedStretch(const TRecording& recording, const TMeasurementLayout& layout) {
  uint8_t* s = nullptr;
  uint8_t* e = nullptr;
  recording.GetMarkedRange(s, e);
  if (!s || !e || recording.RecordCount <= 0) return std::nullopt;
  int64_t first = recording.RecordNumber(s);
  int64_t last = recording.RecordNumber(e);
  // Both marks on record 7 become the stretch 7 to 8. This comes before the limits below, which
  // pull it back to 7 to 7 when 7 is the newest record.
  if (first == last) ++last;
  if (last < first) std::swap(first, last);
  // The record after the newest one holds no sample of this recording.
  const int64_t newest = recording.RecordCount - 1;
  // Both ends are limited, since both marks may lie beyond the newest record; limiting keeps first
  // <= last.
  first = std::min(first, newest);
  last = std::min(last, newest);

  const auto coolant = static_cast<uint16_t>(layout.CoolantOffset);
  const auto advance = static_cast<uint16_t>(layout.AdvanceOffset);
  TMeasurement m;
  // Start values outside what one byte can give (-40 to 215 for temperature, -128 to 127 for
  // advance), so the first record taken replaces all four.
  m.TempMin = m.AdvanceMin = 1000;
  m.TempMax = m.AdvanceMax = -1000;
  const auto takeExtremes = [&](const uint8_t* r) {
    const auto t = static_cast<int32_t>(ReadRawValue(r, coolant, kTypeUnsignedByte, 0)) - kCoolantBase;
    const auto a = static_cast<int32_t>(ReadRawValue(r, advance, kTypeSignedByte, 0));
    m.TempMin = std::min(m.TempMin, t);
    m.TempMax = std::max(m.TempMax, t);
    m.AdvanceMin = std::min(m.AdvanceMin, a);
    m.AdvanceMax = std::max(m.AdvanceMax, a);
  };

  const uint8_t* r0 = recording.Record(first);
  const uint8_t* rn = recording.Record(last);
  m.StartMs = TimeMsOf(r0);
  m.EndMs = TimeMsOf(rn);
  m.SpanMs = m.EndMs - m.StartMs;
  // The loop below does not run for a single record; without this call the start values 1000 and
  // -1000 would be reported as extremes.
  if (first == last) takeExtremes(r0);
  // Each pass handles the interval from k to k + 1, so record `last` adds its time and flow as the
  // right-hand end but is not passed to takeExtremes.
  for (int64_t k = first; k < last; ++k) {
    const uint8_t* a = recording.Record(k);
    const uint8_t* b = recording.Record(k + 1);
    // Signed: a time that goes back (a wrapped tick count) subtracts.
    const auto dt = static_cast<int32_t>(TimeMsOf(b) - TimeMsOf(a));
    const long double m0 = AirFlow(a, layout), m1 = AirFlow(b, layout);
    // Mean flow times milliseconds times 0.001 gives grams: 10 and 20 g/s over 100 ms add 1.5 g.
    m.AirGrams = static_cast<double>(m.AirGrams + dt * ((m1 + m0) / 2 * 0.001L));
    takeExtremes(a);
  }
  return m;
}

QString MeasurementText(const TMeasurement& m, const QString& sep) {
  // Grams become kilograms here and raw advance is halved to degrees: 25 shows as 12.5.
  return QStringLiteral(
             "Измерение в интервале %1 - %2 :\n\n\n"
             "  - время между метками - %3\n\n"
             "  - интегральный расход воздуха %4 кг\n\n"
             "  - минимальная температура двигателя %5 град.С\n\n"
             "  - максимальная температура двигателя %6 град. С\n\n"
             "  - минимальный УОЗ %7 град.п.к.в.\n\n"
             "  - максимальный УОЗ %8 град.п.к.в.\n")
      .arg(FormatMsTime(m.StartMs),
           FormatMsTime(m.EndMs),
           FormatMsTime(m.SpanMs),
           Fixed(m.AirGrams * 0.001, 5, 4, sep),
           QString::number(m.TempMin),
           QString::number(m.TempMax),
           Fixed(m.AdvanceMin / 2.0, 3, 1, sep),
           Fixed(m.AdvanceMax / 2.0, 3, 1, sep));
}

}  // namespace qv
