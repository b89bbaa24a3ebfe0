#include <gtest/gtest.h>

#include <QPushButton>
#include <array>

#include "auxiliary/FormMSF.h"
#include "auxiliary/StringGrid.h"
#include "core/DiagConst.h"
#include "support/AuxTestSupport.h"

namespace qv::test {
namespace {

using TResponse = std::array<uint8_t, 256>;

void Put16(TResponse& r, int at, uint16_t v) {
  r[at] = uint8_t(v);
  r[at + 1] = uint8_t(v >> 8);
}

struct MSFTest : ::testing::Test {
  TFakeOwner owner;
  TFormMSF* form = new TFormMSF(owner.window.get(), owner.Tag);
  TStringGrid& grid = *form->Grid;

  QString Value(int row) const { return grid.Cell(1, row); }
  void ExpectFlags(const char* text) {
    for (int row = 12; row <= 18; ++row) EXPECT_EQ(Value(row), QString::fromUtf8(text)) << "row " << row;
  }
};

TEST_F(MSFTest, FreshWindowShowsTheLabelsAndNoValues) {
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Диагностика пропусков воспламенения"));
  EXPECT_EQ(form->pos(), QPoint(25, 55));
  EXPECT_EQ(form->Client()->size(), QSize(492, 426));
  EXPECT_EQ(grid.ColCount(), 2);
  EXPECT_EQ(grid.RowCount(), 19);
  EXPECT_EQ(grid.FixedRows(), 0);
  EXPECT_EQ(grid.FixedCols(), 0);
  EXPECT_EQ(grid.ColWidth(0), 393);
  EXPECT_EQ(grid.ColWidth(1), 89);
  EXPECT_EQ(grid.RowHeight(), 18);
  EXPECT_EQ(grid.Cell(0, 0), QStringLiteral("Адаптация неравномерности вращения"));
  EXPECT_EQ(grid.Cell(0, 8), QStringLiteral("Счетчик пропусков (2-й цилиндр)"));
  EXPECT_EQ(grid.Cell(0, 11), QStringLiteral("Счетчик пропусков (1-й цилиндр)"));
  EXPECT_EQ(grid.Cell(0, 12), QStringLiteral("Запрет. обороты < MIN"));
  EXPECT_EQ(grid.Cell(0, 18), QStringLiteral("Разрешение распознавания"));
  for (int row = 0; row < 19; ++row) EXPECT_EQ(Value(row), QString()) << row;
  EXPECT_EQ(form->bClose->text(), QStringLiteral("Закрыть"));
  EXPECT_EQ(form->bClose->geometry(), QRect(392, 8, 95, 29));
  EXPECT_TRUE(form->bClose->isDefault());
  EXPECT_EQ(form->Panel1->geometry(), QRect(0, 384, 492, 42));
  form->show();
  EXPECT_EQ(owner.Tag, TagMSFOpen);
  form->bClose->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(owner.Tag, 0);
}

TEST_F(MSFTest, ShownItKeepsItsPlaceWhereItFitsElseMovesUpJustEnough) {
  // 426 + caption and frame: 448 high, designed at (25, 55).
  const struct { int areaHeight, top; } cases[] = {{600, 55}, {503, 55}, {483, 35}, {400, 0}};
  for (const auto& c : cases) {
    form->hide();
    form->move(25, 55);
    owner.window->resize(769, c.areaHeight);
    form->show();
    EXPECT_EQ(form->pos(), QPoint(25, c.top)) << c.areaHeight;
  }
}

TEST_F(MSFTest, ValueRowsFromTheRecord) {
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
  form->ShowData(r);
  const char* expected[12] = {
      "0.015625", "0", "32767", "3", "1.0000", "0.0313", "2.0000", "0.0000", "4660", "4", "3", "1"};
  for (int row = 0; row < 12; ++row) EXPECT_EQ(Value(row), QString::fromLatin1(expected[row])) << "row " << row;
  ExpectFlags("ДА");

  Put16(r, 2, 0);
  form->ShowData(r);
  EXPECT_EQ(Value(0), QStringLiteral("0.000000"));
}

TEST_F(MSFTest, AClearBitReadsYes) {
  TResponse r{};
  r[26] = 0xFF;
  form->ShowData(r);
  ExpectFlags("НЕТ");
  r[26] = 0x40;  // the one bit no row shows
  form->ShowData(r);
  ExpectFlags("ДА");
  r[26] = 0x81;
  form->ShowData(r);
  EXPECT_EQ(Value(12), QStringLiteral("НЕТ"));
  for (int row = 13; row <= 17; ++row) EXPECT_EQ(Value(row), QStringLiteral("ДА"));
  EXPECT_EQ(Value(18), QStringLiteral("НЕТ"));
  r[26] = 0x04;
  form->ShowData(r);
  EXPECT_EQ(Value(14), QStringLiteral("НЕТ"));
  EXPECT_EQ(Value(13), QStringLiteral("ДА"));
}

TEST_F(MSFTest, AShortRecordShowsOnlyWhatItHolds) {
  TResponse full{};
  for (auto& b : full) b = 0x11;
  form->ShowData(full);
  EXPECT_EQ(Value(11), QStringLiteral("4369"));
  // Eleven bytes: the fields of bytes 2 to 9 and half of 10-11.
  const uint8_t shortRecord[11] = {0x61, 0x04, 0, 0, 4, 0, 6, 0, 8, 0, 0x22};
  form->ShowData(shortRecord);
  EXPECT_EQ(Value(0), QStringLiteral("0.000000"));
  EXPECT_EQ(Value(1), QStringLiteral("2"));
  EXPECT_EQ(Value(3), QStringLiteral("4"));
  for (int row = 4; row < 19; ++row) EXPECT_EQ(Value(row), QString()) << "row " << row;
  // Twenty-six bytes: every word, but not the flags.
  form->ShowData(std::span(full).first(26));
  EXPECT_EQ(Value(11), QStringLiteral("4369"));
  for (int row = 12; row < 19; ++row) EXPECT_EQ(Value(row), QString()) << "row " << row;
  EXPECT_EQ(YesNoText(true), QStringLiteral("ДА"));
  EXPECT_EQ(YesNoText(false), QStringLiteral("НЕТ"));
}

}  // namespace
}  // namespace qv::test
