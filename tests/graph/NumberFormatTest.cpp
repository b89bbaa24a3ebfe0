/*
 * Checks the decimal text of doubles, where p limits the significant digits and d sets the
 * decimals. Tables of chosen values pin rounding, the exponent form, separators and special
 * values. A pseudo-random run then compares 100000 results with a second implementation, which
 * rounds the exact expansion digit by digit. Expected texts therefore follow the stored binary
 * value, not the literal in the source.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "graph/NumberFormat.h"

using qv::FormatFixed;

namespace {

std::string Fixed(double v, int p, int d, std::string_view sep = ".") {
  // What the call returns bounds the string, so no terminating zero is relied on.
  char buf[qv::kFixedTextMax];
  return std::string(buf, FormatFixed(v, p, d, sep, buf));
}

// A slow, plain oracle: the full exact decimal expansion, rounded by hand.
std::string Oracle(double v, int p, int d) {
  // A p of 1 counts as 2: 123 with p 1 gives 1.2E2, not 1E2.
  p = std::max(p, 2);
  char buf[1500];
  // No double needs more than 1074 decimals, so 1100 print it exactly; with at most 309 integer
  // digits and the point that is 1410 characters, within the buffer.
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, 1100);
  std::string s(buf, r.ptr);
  const size_t point = s.find('.');
  std::string digits = s.substr(0, point) + s.substr(point + 1);
  const int intLen = static_cast<int>(point);
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return d > 0 ? "0." + std::string(d, '0') : "0";
  // Count of integer digits: 4 for 1234.5678, zero or negative below 1 (-1 for 0.03125).
  const int e10 = intLen - static_cast<int>(first);
  // Rounds `digits` (point after intLen) keeping `keep` digits; returns the new int length.
  auto roundAt = [&](std::string ds, int il, int keep, std::string& out) {
    // One digit decides, because the expansion is exact: 5 or more means at least half. The sign
    // was taken off before, so ties go away from zero.
    const bool up = keep < static_cast<int>(ds.size()) && ds[keep] >= '5';
    ds.resize(std::max(keep, 0));
    if (up) {
      int i = keep - 1;
      for (; i >= 0 && ds[i] == '9'; --i) ds[i] = '0';
      if (i >= 0)
        ++ds[i];
      else {
        // All kept digits were 9, so the number grows by one: 999999 becomes 1000000.
        ds.insert(ds.begin(), '1');
        ++il;
      }
    }
    out = ds;
    return il;
  };
  // Decimals that p still allows: 1234.5678 with p 6 and d 3 gives min(3, 6 - 4) = 2, so 1234.57,
  // padded later to 1234.570. A negative k means too many integer digits.
  const int k = std::min(d, p - e10);
  std::string sign = v < 0 ? "-" : "";
  if (k >= 0) {
    std::string ds;
    const int il = roundAt(digits, intLen, intLen + k, ds);
    // Counts the integer digits again, as a carry may have added one: 999999.6 with p 6 becomes
    // 1000000, seven digits, and goes on to the exponent form.
    if (il - static_cast<int>(ds.find_first_not_of('0') == std::string::npos ? il : ds.find_first_not_of('0')) <= p) {
      std::string ip = ds.substr(0, il), fp = ds.substr(il);
      ip.erase(0, std::min(ip.find_first_not_of('0'), ip.size() - 1));
      fp.resize(d, '0');
      // A value rounded to zero loses its sign: -0.0001 gives 0.000.
      if (ds.find_first_not_of('0') == std::string::npos) sign.clear();
      return sign + ip + (d > 0 ? "." + fp : "");
    }
  }
  std::string sig = digits.substr(first);
  std::string ds;
  int exp10 = e10 - 1;
  // After a carry the point moves: 99.5 with p 2 rounds to 100, so the exponent goes from 1 to 2
  // and the text is 1E2.
  if (roundAt(sig, 1, p, ds) > 1) {
    ++exp10;
    ds.pop_back();
  }
  while (ds.size() > 1 && ds.back() == '0') ds.pop_back();
  std::string text = sign;
  text += ds[0];
  if (ds.size() > 1) text.append(".").append(ds, 1);
  return text.append("E").append(std::to_string(exp10));
}

}  // namespace

TEST(FormatFixed, RoundsHalvesAwayFromZeroOnTheExactValue) {
  const struct {
    double v;
    int p, d;
    const char* text;
  } cases[] = {
      {0.125, 6, 2, "0.13"},
      {2.5, 6, 0, "3"},
      {-2.5, 6, 0, "-3"},
      {0.375, 5, 2, "0.38"},
      {-0.375, 5, 2, "-0.38"},
      {1024.0 / 32768, 4, 4, "0.0313"},
      {65535.0 / 32768, 9, 4, "2.0000"},
      {2.675, 6, 2, "2.67"},  // 2.67499999... in binary: no tie
      {1.005, 6, 2, "1.00"},
      {9.995, 6, 2, "9.99"},
      {0.1 + 0.2, 5, 2, "0.30"},
      {1234.5678, 6, 3, "1234.570"},  // six significant digits, then padded
      {123456.5, 6, 0, "123457"},
      {5.55, 2, 3, "5.500"},
      {12.3, 1, 1, "12.0"},
      {0.0, 6, 3, "0.000"},
      {-0.0, 6, 0, "0"},
      {-0.0001, 6, 3, "0.000"},
      {1e-7, 6, 3, "0.000"},
      {7.0, 6, 0, "7"},
      {0.5, 5, 0, "1"},
      {-1.5, 5, 1, "-1.5"},
      {143.25, 5, 1, "143.3"},
      {-48, 6, 3, "-48.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(Fixed(c.v, c.p, c.d), c.text) << c.v << " p" << c.p << " d" << c.d;
}

TEST(FormatFixed, ExponentFormWhenTooManyDigitsBeforeTheSeparator) {
  const struct {
    double v;
    int p, d;
    const char* text;
  } cases[] = {
      {1234567.0, 6, 3, "1.23457E6"},
      {999999.6, 6, 0, "1E6"},  // the carry adds a digit
      {99.5, 2, 0, "1E2"},
      {125, 2, 1, "1.3E2"},
      {123, 1, 0, "1.2E2"},
      {1e20, 6, 2, "1E20"},
      {-4294967295.0, 6, 0, "-4.29497E9"},
      {999999.4, 6, 0, "999999"},
  };
  for (const auto& c : cases) EXPECT_EQ(Fixed(c.v, c.p, c.d), c.text) << c.v << " p" << c.p << " d" << c.d;
}

TEST(FormatFixed, SeparatorAndSpecialValues) {
  EXPECT_EQ(Fixed(3.25, 6, 2, ","), "3,25");
  // The separator may take several bytes. The expected literal is split because the hex escape
  // would otherwise swallow the digits 25.
  EXPECT_EQ(Fixed(3.25, 6, 2, "\xD9\xAB"),
            "3\xD9\xAB"
            "25");
  EXPECT_EQ(Fixed(1234567.0, 6, 3, ","), "1,23457E6");
  EXPECT_EQ(Fixed(std::numeric_limits<double>::quiet_NaN(), 6, 2), "NAN");
  EXPECT_EQ(Fixed(-std::numeric_limits<double>::infinity(), 6, 2), "-INF");
  EXPECT_EQ(FormatFixed(0.125, 5, 2, QStringLiteral(",")), QStringLiteral("0,13"));
}

TEST(FormatFixed, AgreesWithTheExactExpansionOnManyValues) {
  std::mt19937_64 rng(12345);
  std::uniform_int_distribution<int> pDist(1, 10), dDist(0, 8), eDist(-12, 14), kind(0, 3);
  std::uniform_real_distribution<double> mant(1.0, 10.0);
  for (int i = 0; i < 100000; ++i) {
    double v = 0;
    switch (kind(rng)) {
      case 0: v = mant(rng) * std::pow(10.0, eDist(rng)); break;
      case 1: v = static_cast<double>(rng() % 2000001) / (1u << (rng() % 12)); break;  // many exact halves
      case 2: v = static_cast<double>(rng() % 1000000) / 1000.0; break;
      default: v = static_cast<double>(rng() % 65536) * 0.75 - 48; break;
    }
    if (rng() & 1) v = -v;
    const int p = pDist(rng), d = dDist(rng);
    // Stops at the first mismatch; the hexfloat output gives the exact value to replay.
    ASSERT_EQ(Fixed(v, p, d), Oracle(v, p, d)) << std::hexfloat << v << " p" << p << " d" << d;
  }
}
