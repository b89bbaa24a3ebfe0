#pragma once
// The fixed-point number text used everywhere values are shown or exported.
//
// A value is rounded at the smaller of max(p, 2) significant digits and d decimals,
// halves away from zero on the exact value of the double (0.125 with 2 decimals is
// "0.13"), then written with exactly d decimals, at least one digit before the
// separator, a leading minus and no thousands separator. A value that still has more
// than max(p, 2) digits before the separator is written in exponent form instead:
// max(p, 2) significant digits without trailing zeros, "E", the exponent
// ("1.23457E6", "-2E-7"). Not-a-number and infinities read "NAN", "INF", "-INF".

#include <QString>
#include <string_view>

namespace qv {

// Room that FormatFixed needs at `out` (separators of up to 4 bytes).
constexpr int kFixedTextMax = 64;

// Writes the text to `out` (at least kFixedTextMax bytes) and returns the bytes
// written; no terminating zero. `sep` is the decimal separator as the caller wants its
// bytes (1 to 4). Allocates nothing and asks no locale, for the export's millions of values.
int FormatFixed(double value, int precision, int decimals, std::string_view sep, char* out);

// The same as a QString with the given separator.
QString FormatFixed(double value, int precision, int decimals, const QString& sep);

// The same with the user's decimal separator.
QString FormatFixed(double value, int precision, int decimals);

// The user's decimal separator (that of the default QLocale). Ask once, not per value.
QString UserDecimalSeparator();

}  // namespace qv
