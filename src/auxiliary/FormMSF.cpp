/*
 * Shows misfire statistics as a two-column table: the constructor writes the labels once, and each
 * ShowData call overwrites the values beside them. Label and value are paired by row index alone,
 * so a change to the order of the decoded rows needs the same change in kLabels.
 */
#include "auxiliary/FormMSF.h"

#include <QPushButton>

#include "auxiliary/StringGrid.h"
#include "core/DiagConst.h"

namespace qv {

namespace {

// Beside the values of the decoded rows, in their order.
const char16_t* const kLabels[kMisfireRows] = {
    u"Адаптация неравномерности вращения",
    u"Счетчик обучения (2-й диапазон)",
    u"Счетчик обучения (3-й диапазон)",
    u"Счетчик обучения (4-й диапазон)",
    u"Адаптация неравномерности (1-й диапазон)",
    u"Адаптация неравномерности (2-й диапазон)",
    u"Адаптация неравномерности (3-й диапазон)",
    u"Адаптация неравномерности (4-й диапазон)",
    u"Счетчик пропусков (2-й цилиндр)",
    u"Счетчик пропусков (4-й цилиндр)",
    u"Счетчик пропусков (3-й цилиндр)",
    u"Счетчик пропусков (1-й цилиндр)",
    u"Запрет. обороты < MIN",
    u"Запрет. обороты > MAX",
    u"Запрет. приращения нагрузки",
    u"Запрет. приращения оборотов",
    u"Запрет. нагрузки меньше порога",
    u"Запрет. блокировки топлива",
    u"Разрешение распознавания",
};

}  // namespace

TFormMSF::TFormMSF(QWidget* parent, int32_t& parentTag) : TChildWindow(parent, parentTag, TagMSFOpen, QSize(492, 426)) {
  setWindowTitle(QStringLiteral("Диагностика пропусков воспламенения"));
  Grid = new TStringGrid;
  Grid->SetColCount(2);
  // Comes before the label loop, because SetCell indexes the grid's storage without a range check.
  Grid->SetRowCount(kMisfireRows);
  Grid->SetDefaultRowHeight(18);
  Grid->SetColWidth(0, 393);
  Grid->SetColWidth(1, 89);
  // No heading row, so grid row r holds label r and value r.
  Grid->SetFixedRows(0);
  Grid->SetFixedCols(0);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  for (int r = 0; r < kMisfireRows; ++r) Grid->SetCell(0, r, QString::fromUtf16(kLabels[r]));
  Panel1 = AddBottomPanel(42, Grid);
  bClose = AddButton(Panel1, QStringLiteral("Закрыть"), QStyle::SP_DialogCloseButton, QRect(392, 8, 95, 29));
  SetDefaultButton(bClose);
  connect(bClose, &QPushButton::clicked, this, &QWidget::close);
  move(25, 55);
}

// Rewrites every row, so nothing of an earlier reading remains; until the first call the column is
// empty.
void TFormMSF::ShowData(const TMisfireRows& rows) {
  for (int row = 0; row < kMisfireRows; ++row) Grid->SetCell(1, row, rows[row]);
}

}  // namespace qv
