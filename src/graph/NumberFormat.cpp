#include "graph/NumberFormat.h"

#include <QLocale>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace qv {

namespace {

constexpr int kMaxPrecision = 18;
constexpr int kMaxDecimals = 18;

// Number of digits before the point of the first significant digit:
// 10^(e-1) <= a < 10^e, so 0.03125 gives -1 and 123 gives 3.
int DecimalExponent(double a) {
  const double l = std::log10(a);
  const double f = std::floor(l);
  if (l - f > 1e-9 && f + 1 - l > 1e-9) return static_cast<int>(f) + 1;
  // Next to a power of ten log10 may be off by one: let the exact conversion decide.
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 17);
  const char* e = std::find(buf, r.ptr, 'e');
  int exp10 = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, exp10);
  return exp10 + 1;
}

// True when `a` lies exactly halfway between two multiples of 10^-k (k may be
// negative): then 2·a·10^k is an odd integer. With a = M·2^e and M odd this holds
// exactly when e = -(k + 1) and, for k < 0, 5^-k divides M.
bool IsTie(double a, int k) {
  int ex = 0;
  const double m = std::frexp(a, &ex);
  uint64_t mant = static_cast<uint64_t>(std::ldexp(m, 53));
  const int tz = std::countr_zero(mant);
  mant >>= tz;
  if (ex - 53 + tz != -(k + 1)) return false;
  for (int j = 0; j < -k; ++j) {
    if (mant % 5 != 0) return false;
    mant /= 5;
  }
  return true;
}

// Adds one unit in the last place of the digits [begin, end), skipping a '.'.
// Returns true when the carry runs off the front (all nines).
bool Increment(char* begin, char* end) {
  for (char* p = end; p != begin;) {
    --p;
    if (*p == '.') continue;
    if (*p != '9') {
      ++*p;
      return false;
    }
    *p = '0';
  }
  return true;
}

char* Put(char* out, std::string_view s) {
  std::memcpy(out, s.data(), s.size());
  return out + s.size();
}

// Exponent form with `precision` significant digits, trailing zeros dropped.
char* WriteExponent(double a, int e10, int precision, std::string_view sep, char* out) {
  char buf[48];
  const bool tie = IsTie(a, precision - e10);
  // On a tie the digits are exact one place further; drop the 5 and round up by hand.
  auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, tie ? precision : precision - 1);
  char* e = std::find(buf, r.ptr, 'e');
  int exp10 = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, exp10);
  char* mantEnd = e;
  if (tie) {
    --mantEnd;
    if (mantEnd[-1] == '.') --mantEnd;
    if (Increment(buf, mantEnd)) {
      buf[0] = '1';
      ++exp10;
    }
  }
  *out++ = buf[0];
  if (mantEnd > buf + 1) {  // "d.ddd": keep the fraction without its trailing zeros
    char* fracEnd = mantEnd;
    while (fracEnd > buf + 2 && fracEnd[-1] == '0') --fracEnd;
    if (fracEnd > buf + 2) {
      out = Put(out, sep);
      out = Put(out, std::string_view(buf + 2, fracEnd - (buf + 2)));
    }
  }
  *out++ = 'E';
  if (exp10 < 0) *out++ = '-';
  return std::to_chars(out, out + 8, exp10 < 0 ? -exp10 : exp10).ptr;
}

}  // namespace

int FormatFixed(double value, int precision, int decimals, std::string_view sep, char* out) {
  char* const start = out;
  if (std::isnan(value)) return static_cast<int>(Put(out, "NAN") - start);
  if (std::isinf(value)) return static_cast<int>(Put(out, value < 0 ? "-INF" : "INF") - start);
  const int p = std::clamp(precision, 2, kMaxPrecision);
  const int d = std::clamp(decimals, 0, kMaxDecimals);
  sep = sep.substr(0, 4);
  const double a = std::fabs(value);
  const int e10 = a == 0 ? 1 : DecimalExponent(a);
  const int k = std::min(d, p - e10);  // decimals to round at

  if (k >= 0) {
    // Here a < 10^p, so at most 19 digits before the point and 19 after.
    char buf[48];
    const bool tie = a != 0 && IsTie(a, k);
    char* digits = buf + 1;  // room for a carry into a new leading digit
    auto r = std::to_chars(digits, buf + sizeof buf, a, std::chars_format::fixed, tie ? k + 1 : k);
    char* end = r.ptr;
    if (tie) {
      --end;
      if (end[-1] == '.') --end;
      if (Increment(digits, end)) *--digits = '1';
    }
    char* point = std::find(digits, end, '.');
    if (point - digits <= p) {
      const bool zero = std::all_of(digits, end, [](char c) { return c == '0' || c == '.'; });
      if (value < 0 && !zero) *out++ = '-';
      out = Put(out, std::string_view(digits, point - digits));
      if (d > 0) {
        out = Put(out, sep);
        const int have = point == end ? 0 : static_cast<int>(end - point - 1);
        if (have > 0) out = Put(out, std::string_view(point + 1, have));
        std::memset(out, '0', d - have);
        out += d - have;
      }
      return static_cast<int>(out - start);
    }
    // Rounding carried into one digit too many before the point.
  }
  if (value < 0) *out++ = '-';
  return static_cast<int>(WriteExponent(a, e10, p, sep, out) - start);
}

QString FormatFixed(double value, int precision, int decimals, const QString& sep) {
  const QByteArray sepBytes = sep.toUtf8();
  char buf[kFixedTextMax];
  const int n = FormatFixed(value, precision, decimals, std::string_view(sepBytes.constData(), sepBytes.size()), buf);
  return QString::fromUtf8(buf, n);
}

QString FormatFixed(double value, int precision, int decimals) {
  return FormatFixed(value, precision, decimals, UserDecimalSeparator());
}

QString UserDecimalSeparator() { return QLocale().decimalPoint(); }

}  // namespace qv
