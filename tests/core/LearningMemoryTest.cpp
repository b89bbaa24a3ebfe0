/*
 * Checks the way from a bank of 256 bytes to a tab-separated table of signed corrections.
 * BLMCellText turns one byte into text, DecodeBLMBank yields a cell for each byte at the same
 * index, and BLMTableText sets the cells out sixteen to a line under their axis values. The
 * fixture fixes the default locale for the time of a test, because the expected texts contain a
 * decimal point.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "core/LearningMemory.h"

namespace qv::test {
namespace {

TBLMBank Filled(uint8_t value) {
  TBLMBank b;
  b.fill(value);
  return b;
}

// "." as the decimal separator, whatever the machine's locale.
struct LearningMemoryTest : ::testing::Test {
  // Initialised when the fixture is built, before SetUp changes the default, so it holds the
  // locale to restore.
  const QLocale before;
  void SetUp() override { QLocale::setDefault(QLocale::c()); }
  void TearDown() override { QLocale::setDefault(before); }
};

TEST_F(LearningMemoryTest, CellIsTheCorrectionAtTwoSignificantDigitsAndThreeDecimals) {
  const struct {
    uint8_t byte;
    const char* text;
  } cases[] = {{0x80, "0.000"},
               {0x81, "0.004"},
               {0x8A, "0.039"},
               {0x90, "0.063"},
               {0xA0, "0.130"},
               {0xC8, "0.280"},
               {0xFF, "0.500"},
               {0x7F, "-0.004"},
               {0x00, "-0.500"},
               {0x40, "-0.250"}};
  // A byte stands for (byte - 128) / 256, rounded to two significant digits and then padded: 0xA0
  // gives 0.125, so 0.130; 0xFF gives 0.496, so 0.500.
  for (const auto& c : cases) EXPECT_EQ(BLMCellText(c.byte), QString::fromLatin1(c.text)) << int(c.byte);
}

TEST_F(LearningMemoryTest, EachByteDecodesIntoItsOwnCell) {
  TBLMBank bank;
  for (int n = 0; n < 256; ++n) bank[n] = uint8_t(n);
  const TBLMCells cells = DecodeBLMBank(bank);
  EXPECT_EQ(cells[0], QStringLiteral("-0.500"));
  // Bytes 15 and 16 give -0.4414 and -0.4375, which both round to -0.44, so different bytes may
  // share a text.
  EXPECT_EQ(cells[15], QStringLiteral("-0.440"));
  EXPECT_EQ(cells[16], QStringLiteral("-0.440"));
  EXPECT_EQ(cells[128], QStringLiteral("0.000"));
  EXPECT_EQ(cells[129], QStringLiteral("0.004"));
  EXPECT_EQ(cells[200], QStringLiteral("0.280"));
  EXPECT_EQ(cells[255], QStringLiteral("0.500"));
  for (const QString& text : DecodeBLMBank(Filled(0x80))) ASSERT_EQ(text, QStringLiteral("0.000"));
}

// The heading of the column axis, then one line per row-axis value, 30 + 28 k, with the
// cells of bytes 16 k to 16 k + 15.
TEST_F(LearningMemoryTest, TableTextHoldsTheCellsUnderTheirAxes) {
  TBLMBank bank = Filled(0x80);
  // Bytes 1 and 16 would change places if rows and columns were swapped; 255 is the last cell.
  bank[1] = 0xFF;
  bank[16] = 0x00;
  bank[255] = 0xC8;
  QString expected = QStringLiteral(
      "###\t600\t720\t840\t990\t1170\t1380\t1650\t1950\t2310\t2730\t3210\t3840\t4530\t5370\t6360\t7500\t\r\n");
  for (int i = 0; i < 16; ++i) {
    expected += QString::number(30 + 28 * i) + u'\t';
    for (int j = 0; j < 16; ++j) {
      const int n = i * 16 + j;
      expected += QString::fromLatin1(n == 1 ? "0.500" : n == 16 ? "-0.500" : n == 255 ? "0.280" : "0.000");
      expected += u'\t';
    }
    expected += QStringLiteral("\r\n");
  }
  const QString text = BLMTableText(DecodeBLMBank(bank));
  EXPECT_EQ(text, expected);
  EXPECT_TRUE(text.startsWith(QStringLiteral("###\t600\t720\t")));
  // The heading and sixteen rows, each with its own line end.
  EXPECT_EQ(text.count(QStringLiteral("\r\n")), 17);
  EXPECT_TRUE(text.contains(QStringLiteral("\r\n30\t0.000\t0.500\t0.000\t")));
  EXPECT_TRUE(text.contains(QStringLiteral("\r\n58\t-0.500\t0.000\t")));
  // The last row is 30 + 28 * 15 = 450. A tab follows every cell, the last one included.
  EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n450\t") + QStringLiteral("0.000\t").repeated(15) +
                            QStringLiteral("0.280\t\r\n")));
}

}  // namespace
}  // namespace qv::test
