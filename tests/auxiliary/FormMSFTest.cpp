/*
 * Checks the misfire window over a fake owner, which supplies the parent window and the Tag that
 * the form changes when it opens and closes. The rows to show arrive through ShowData, and the
 * tests read them back from grid column 1, while column 0 keeps its fixed labels. Placement is
 * worked out when the form is shown, so those tests hide and move it first.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "auxiliary/FormMSF.h"
#include "auxiliary/StringGrid.h"
#include "core/DiagConst.h"
#include "support/AuxTestSupport.h"

namespace qv::test {
namespace {

// Members are initialised in the order they stand: owner must precede form, which is built from
// it, and form must precede grid, which refers into it.
struct MSFTest : ::testing::Test {
  TFakeOwner owner;
  TFormMSF* form = new TFormMSF(owner.window.get(), owner.Tag);
  TStringGrid& grid = *form->Grid;

  QString Value(int row) const { return grid.Cell(1, row); }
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
  // Showing and closing both act on the owner's own Tag: the opened window leaves TagMSFOpen there
  // and the closed one 0.
  form->show();
  EXPECT_EQ(owner.Tag, TagMSFOpen);
  form->bClose->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(owner.Tag, 0);
}

TEST_F(MSFTest, ShownItKeepsItsPlaceWhereItFitsElseMovesUpJustEnough) {
  // 426 + caption and frame: 448 high, designed at (25, 55).
  const struct { int areaHeight, top; } cases[] = {{600, 55}, {503, 55}, {483, 35}, {400, 0}};
  // 503 is the exact fit, 55 + 448. At 483 the top moves to 483 - 448 = 35; at 400 the difference
  // is negative, so the top stops at 0.
  for (const auto& c : cases) {
    form->hide();
    form->move(25, 55);
    owner.window->resize(769, c.areaHeight);
    form->show();
    EXPECT_EQ(form->pos(), QPoint(25, c.top)) << c.areaHeight;
  }
}

// Each decoded row beside its label; an empty row clears the value an older record left.
TEST_F(MSFTest, ShowsTheDecodedRowsInTheValueColumn) {
  TMisfireRows rows;
  for (int row = 0; row < 19; ++row) rows[row] = QStringLiteral("v%1").arg(row);
  form->ShowData(rows);
  for (int row = 0; row < 19; ++row) EXPECT_EQ(Value(row), QStringLiteral("v%1").arg(row)) << row;
  EXPECT_EQ(grid.Cell(0, 9), QStringLiteral("Счетчик пропусков (4-й цилиндр)"));
  EXPECT_EQ(grid.Cell(0, 17), QStringLiteral("Запрет. блокировки топлива"));

  // A default QString stands for a row with no value; row 4 shows that its neighbours stay as they
  // were.
  rows[3] = QString();
  rows[18] = QString();
  form->ShowData(rows);
  EXPECT_EQ(Value(3), QString());
  EXPECT_EQ(Value(18), QString());
  EXPECT_EQ(Value(4), QStringLiteral("v4"));
  EXPECT_EQ(grid.Cell(0, 18), QStringLiteral("Разрешение распознавания"));
}

}  // namespace
}  // namespace qv::test
