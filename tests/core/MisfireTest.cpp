/*
 * Checks how a misfire record becomes nineteen rows of text, by handing DecodeMisfireResponse
 * hand-filled byte arrays and comparing the strings. Rows 0 to 11 come from 16-bit words at bytes
 * 2 to 25, low byte first, and rows 12 to 18 from bits of byte 26. The tests share a fixture that
 * pins the default locale, because the expected numbers are written with a dot.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <array>

#include "core/Misfire.h"

namespace qv::test {
namespace {

using TResponse = std::array<uint8_t, 256>;

// Low byte first: 0x1234 at 18 is stored as 0x34, 0x12 and comes back in row 8 as 4660.
void Put16(TResponse& r, int at, uint16_t v) {
  r[at] = uint8_t(v);
  r[at + 1] = uint8_t(v >> 8);
}

// "." as the decimal separator, whatever the machine's locale.
struct MisfireTest : ::testing::Test {
  // Initialised while the fixture is constructed, before SetUp changes the default, so TearDown
  // can restore the locale for later tests.
  const QLocale before;
  void SetUp() override { QLocale::setDefault(QLocale::c()); }
  void TearDown() override { QLocale::setDefault(before); }

  static void ExpectFlags(const TMisfireRows& rows, const char* text) {
    for (int row = 12; row <= 18; ++row) EXPECT_EQ(rows[row], QString::fromUtf8(text)) << "row " << row;
  }
};

TEST_F(MisfireTest, ValueRowsFromTheRecord) {
  TResponse r{};
  r[0] = 0x61;
  r[1] = 0x04;
  Put16(r, 2, 0xFFFF);
  Put16(r, 4, 1);        // halved: 0
  Put16(r, 6, 0xFFFF);   // 32767
  Put16(r, 8, 7);        // 3
  Put16(r, 10, 0x8000);  // 1.0000
  Put16(r, 12, 1024);    // 0.03125, the half rounded up
  Put16(r, 14, 0xFFFF);  // 1.99997
  Put16(r, 16, 0);
  Put16(r, 18, 0x1234);  // cylinder 2
  Put16(r, 20, 4);       // cylinder 4
  Put16(r, 22, 3);       // cylinder 3
  Put16(r, 24, 1);       // cylinder 1
  r[27] = 0xFF;          // not used
  const TMisfireRows rows = DecodeMisfireResponse(r);
  const char* expected[12] = {
      "0.015625", "0", "32767", "3", "1.0000", "0.0313", "2.0000", "0.0000", "4660", "4", "3", "1"};
  for (int row = 0; row < 12; ++row) EXPECT_EQ(rows[row], QString::fromLatin1(expected[row])) << "row " << row;
  ExpectFlags(rows, "ДА");

  Put16(r, 2, 0);
  EXPECT_EQ(DecodeMisfireResponse(r)[0], QStringLiteral("0.000000"));
}

// Rows 12 to 17 show bits 0 to 5 and row 18 shows bit 7, each inverted. So 0x81 turns only rows 12
// and 18 to НЕТ, and 0x04 (bit 2) turns row 14.
TEST_F(MisfireTest, AClearBitReadsYes) {
  TResponse r{};
  r[26] = 0xFF;
  ExpectFlags(DecodeMisfireResponse(r), "НЕТ");
  r[26] = 0x40;  // the one bit no row shows
  ExpectFlags(DecodeMisfireResponse(r), "ДА");
  r[26] = 0x81;
  TMisfireRows rows = DecodeMisfireResponse(r);
  EXPECT_EQ(rows[12], QStringLiteral("НЕТ"));
  for (int row = 13; row <= 17; ++row) EXPECT_EQ(rows[row], QStringLiteral("ДА"));
  EXPECT_EQ(rows[18], QStringLiteral("НЕТ"));
  r[26] = 0x04;
  rows = DecodeMisfireResponse(r);
  EXPECT_EQ(rows[14], QStringLiteral("НЕТ"));
  EXPECT_EQ(rows[13], QStringLiteral("ДА"));
  EXPECT_EQ(YesNoText(true), QStringLiteral("ДА"));
  EXPECT_EQ(YesNoText(false), QStringLiteral("НЕТ"));
}

// A row is filled only when all its bytes are there. In the eleven-byte record row 4 has its low
// byte 0x22 but no high byte, so it stays empty instead of reading as 0x0022.
TEST_F(MisfireTest, AShortRecordHoldsOnlyItsRows) {
  TResponse full{};
  full.fill(0x11);
  EXPECT_EQ(DecodeMisfireResponse(full)[11], QStringLiteral("4369"));
  // Eleven bytes: the fields of bytes 2 to 9 and half of 10-11.
  const uint8_t shortRecord[11] = {0x61, 0x04, 0, 0, 4, 0, 6, 0, 8, 0, 0x22};
  TMisfireRows rows = DecodeMisfireResponse(shortRecord);
  EXPECT_EQ(rows[0], QStringLiteral("0.000000"));
  EXPECT_EQ(rows[1], QStringLiteral("2"));
  EXPECT_EQ(rows[2], QStringLiteral("3"));
  EXPECT_EQ(rows[3], QStringLiteral("4"));
  for (int row = 4; row < 19; ++row) EXPECT_EQ(rows[row], QString()) << "row " << row;
  // Twenty-six bytes: every word, but not the flags; twenty-seven: the flags too.
  rows = DecodeMisfireResponse(std::span(full).first(26));
  EXPECT_EQ(rows[11], QStringLiteral("4369"));
  for (int row = 12; row < 19; ++row) EXPECT_EQ(rows[row], QString()) << "row " << row;
  rows = DecodeMisfireResponse(std::span(full).first(27));
  EXPECT_EQ(rows[12], QStringLiteral("НЕТ"));  // 0x11: bit 0 set
  EXPECT_EQ(rows[13], QStringLiteral("ДА"));
  // Nothing at all: every row empty.
  for (const QString& text : DecodeMisfireResponse({})) EXPECT_EQ(text, QString());
}

}  // namespace
}  // namespace qv::test
