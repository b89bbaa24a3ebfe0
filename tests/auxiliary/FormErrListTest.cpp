/*
 * Tests the window that lists trouble codes with their current and saved flags and a description.
 * Lists go in through ShowList, and the results are read back from the grid, whose row 0 holds the
 * headings. The buttons are checked by the bits they leave in the owner's Tag.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "auxiliary/FormErrList.h"
#include "auxiliary/StringGrid.h"
#include "core/DiagConst.h"
#include "link/KwpTexts.h"
#include "support/AuxTestSupport.h"

namespace qv::test {
namespace {

const QString kYes = QStringLiteral("   ДА");
// Spaces, not an empty string: a listed code without the flag differs from the untouched blank row
// of a fresh window.
const QString kNo = QStringLiteral("     ");

// `form` takes `owner` and `grid` refers into `form`, so the order of declaration matters.
struct ErrListTest : ::testing::Test {
  TFakeOwner owner;
  TFormErrList* form = new TFormErrList(owner.window.get(), owner.Tag);
  TStringGrid& grid = *form->Grid;

  void ExpectHeadings() {
    EXPECT_EQ(grid.Cell(0, 0), QStringLiteral("Ошибка"));
    EXPECT_EQ(grid.Cell(1, 0), QStringLiteral("Текущая"));
    EXPECT_EQ(grid.Cell(2, 0), QStringLiteral("Сохр."));
    EXPECT_EQ(grid.Cell(3, 0), QStringLiteral("Описание"));
  }
};

TEST_F(ErrListTest, FreshWindowShowsHeadingsAndOneBlankRow) {
  ExpectHeadings();
  EXPECT_EQ(grid.ColCount(), 4);
  // The heading row counts, so 2 means the headings and one blank row.
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.FixedCols(), 0);
  EXPECT_EQ(grid.RowHeight(), 22);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(grid.ColWidth(c), 60);
  EXPECT_EQ(grid.ColWidth(3), 350);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(grid.Cell(c, 1), QString());
  EXPECT_EQ(grid.geometry(), QRect(0, 0, 552, 348));
  EXPECT_EQ(form->Panel1->geometry(), QRect(0, 348, 552, 42));
  EXPECT_EQ(form->BitBtn1->text(), QStringLiteral("Сброс"));
  EXPECT_EQ(form->BitBtn1->geometry(), QRect(344, 8, 95, 29));
  EXPECT_EQ(form->BitBtn2->text(), QStringLiteral("Закрыть"));
  EXPECT_EQ(form->BitBtn2->geometry(), QRect(448, 8, 95, 29));
}

// An entry holds the code, the current flag and the saved flag. The text is P and four upper-case
// hex digits, padded with zeros: 0x00ab becomes P00AB. The P stays whatever the top bits are, so
// 0xC123 becomes PC123.
TEST_F(ErrListTest, ListsCodesUpToTheFirstZeroCode) {
  TDtcList list{};
  list[0] = {0x0325, 1, 1};
  list[1] = {0xC123, 0, 1};
  list[2] = {0x00ab, 1, 0};
  // Both flags are set here to show that the code alone ends the list; the entry after it must not
  // appear either.
  list[3] = {0x0000, 1, 1};  // ends the list
  list[4] = {0x0102, 1, 1};
  form->ShowList(list);
  ASSERT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.FixedRows(), 1);
  ExpectHeadings();
  const struct {
    const char* code;
    QString current, saved;
    uint16_t value;
  } rows[] = {{"P0325", kYes, kYes, 0x0325}, {"PC123", kNo, kYes, 0xC123}, {"P00AB", kYes, kNo, 0x00ab}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(grid.Cell(0, k + 1), QString::fromLatin1(rows[k].code));
    EXPECT_EQ(grid.Cell(1, k + 1), rows[k].current);
    EXPECT_EQ(grid.Cell(2, k + 1), rows[k].saved);
    EXPECT_EQ(grid.Cell(3, k + 1), DtcToText(rows[k].value));
  }
  EXPECT_EQ(grid.Cell(3, 1), QStringLiteral("Обрыв датчика детонации"));
  // Drawn as the grid holds it: codes in the body, headings in the header.
  EXPECT_EQ(grid.rowCount(), 3);
  // item() takes the row first and leaves the headings out, so item(1, 0) is Cell(0, 2), the
  // second code.
  EXPECT_EQ(grid.item(1, 0)->text(), QStringLiteral("PC123"));
  EXPECT_EQ(grid.horizontalHeaderItem(3)->text(), QStringLiteral("Описание"));
}

// A list filled to its end without a zero code is shown like an empty one. FixedRows drops to 0
// because the heading row is then the only row left.
TEST_F(ErrListTest, EmptyListOrNoTerminatorLeavesTheHeadingRowAlone) {
  TDtcList full{};
  for (auto& e : full) e = {0x0102, 1, 1};
  TDtcList empty{};
  for (const TDtcList* list : {&empty, &full}) {
    form->ShowList(*list);
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.FixedRows(), 0);
    ExpectHeadings();
  }
  // Codes again: the heading row is fixed again, and a shorter list drops the rest.
  TDtcList two{};
  two[0] = {0x0301, 1, 0};
  two[1] = {0x0302, 0, 1};
  form->ShowList(two);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.RowCount(), 3);
  TDtcList one{};
  one[0] = {0x0303, 0, 0};
  form->ShowList(one);
  // One code after two: the row count falls from 3 to 2, so no row of the longer list is left
  // behind.
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cell(0, 1), QStringLiteral("P0303"));
  EXPECT_EQ(grid.Cell(1, 1), kNo);
  ExpectHeadings();
}

TEST_F(ErrListTest, ClearAsksOnceAndLeavesTheListAlone) {
  form->show();
  TDtcList list{};
  list[0] = {0x0301, 1, 1};
  form->ShowList(list);
  form->BitBtn1->click();
  form->BitBtn1->click();
  // The second click leaves the Tag as the first one did, with the clear bit set beside the open
  // bit.
  EXPECT_EQ(owner.Tag, TagErrListOpen | TagClearCodes);
  EXPECT_EQ(grid.Cell(0, 1), QStringLiteral("P0301"));
  // Closing does not withdraw the clearing.
  form->BitBtn2->click();
  EXPECT_FALSE(form->isVisible());
  // Closing takes away the open bit and leaves the request to clear standing for the owner.
  EXPECT_EQ(owner.Tag, TagClearCodes);
}

}  // namespace
}  // namespace qv::test
