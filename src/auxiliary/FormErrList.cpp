/*
 * Shows trouble codes in a four-column grid that each ShowList call refills. The reset button
 * clears nothing here: it raises a bit in the tag shared with the parent window, and the rows stay
 * as they are until the next ShowList.
 */
#include "auxiliary/FormErrList.h"

#include <QPushButton>
#include <algorithm>

#include "auxiliary/StringGrid.h"
#include "core/DiagConst.h"
#include "link/KwpTexts.h"

namespace qv {

namespace {

QString YesText(uint8_t flag) { return flag ? QStringLiteral("   ДА") : QStringLiteral("     "); }

}  // namespace

TFormErrList::TFormErrList(QWidget* parent, int32_t& parentTag)
    : TChildWindow(parent, parentTag, TagErrListOpen, QSize(552, 390)) {
  setWindowTitle(QStringLiteral("Ошибки"));
  Grid = new TStringGrid;
  Grid->SetColCount(4);
  Grid->SetRowCount(2);
  Grid->SetFixedCols(0);
  Grid->SetDefaultColWidth(60);
  Grid->SetDefaultRowHeight(22);
  Grid->SetCell(0, 0, QStringLiteral("Ошибка"));
  Grid->SetCell(1, 0, QStringLiteral("Текущая"));
  Grid->SetCell(2, 0, QStringLiteral("Сохр."));
  Grid->SetCell(3, 0, QStringLiteral("Описание"));
  // Has to follow SetDefaultColWidth, which overwrites the width of every column.
  Grid->SetColWidth(3, 350);
  Grid->SetFixedRows(1);
  Panel1 = AddBottomPanel(42, Grid);
  BitBtn1 = AddButton(Panel1, QStringLiteral("Сброс"), QStyle::SP_DialogResetButton, QRect(344, 8, 95, 29));
  BitBtn2 = AddButton(Panel1, QStringLiteral("Закрыть"), QStyle::SP_DialogCloseButton, QRect(448, 8, 95, 29));
  SetDefaultButton(BitBtn2);
  connect(BitBtn1, &QPushButton::clicked, this, &TFormErrList::bClrClick);
  connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);
  move(5, 5);
}

void TFormErrList::ShowList(const TDtcList& list) {
  const auto end = std::find_if(list.begin(), list.end(), [](const TDtcListEntry& e) { return e.Code == 0; });
  const int n = end == list.end() ? 0 : int(end - list.begin());
  // With no codes this asks for one row; the grid then drops its fixed row, and the headings
  // become an ordinary body row.
  Grid->SetRowCount(n + 1);
  // The heading row alone cannot stay fixed; it is fixed again once there are codes.
  if (n > 0) Grid->SetFixedRows(1);
  for (int k = 0; k < n; ++k) {
    const TDtcListEntry& e = list[k];
    // Code 0x0301 becomes "P0301": four hex digits, zero-padded, letters in upper case.
    Grid->SetCell(0, k + 1, QStringLiteral("P%1").arg(e.Code, 4, 16, QChar(u'0')).toUpper());
    Grid->SetCell(3, k + 1, DtcToText(e.Code));
    // Blanks are written too, since the grid keeps old texts when it is resized.
    Grid->SetCell(1, k + 1, YesText(e.Current));
    Grid->SetCell(2, k + 1, YesText(e.Saved));
  }
}

// OR leaves the tag's other bits untouched.
void TFormErrList::bClrClick() { ParentTag() |= TagClearCodes; }

}  // namespace qv
