/*
 * Shows one bank of learning memory in a grid and saves it as a text file. The constructor builds
 * the grid and its axis captions once; ShowBank then refills the same cells for whichever bank is
 * to be seen. It also keeps a copy of the cells, and saving formats that copy rather than reading
 * the grid, so the two must change together.
 */
#include "auxiliary/FormBLM.h"

#include <QPushButton>
#include <QSaveFile>
#include <QStringEncoder>

#include "auxiliary/StringGrid.h"
#include "core/DiagConst.h"
#include "core/FileError.h"
#include "platform/Dialogs.h"

namespace qv {

namespace {

const QString kSaveFilter = QStringLiteral("Текстовый файл с символом-разделителем (*.txt);;Все файлы (*.*)");

}  // namespace

TFormBLM::TFormBLM(QWidget* parent, int32_t& parentTag) : TChildWindow(parent, parentTag, TagBLMOpen, QSize(592, 416)) {
  setWindowTitle(QStringLiteral("Память обучения"));
  // Made without a parent; AddBottomPanel below puts it into the client area, which then owns it.
  BLMGrid = new TStringGrid;
  BLMGrid->SetColCount(17);
  BLMGrid->SetRowCount(17);
  // 17 columns of 33 and 17 rows of 20 come to 561 x 340, within the 592 x 373 left above the
  // button panel.
  BLMGrid->SetDefaultColWidth(33);
  BLMGrid->SetDefaultRowHeight(20);
  BLMGrid->SetFixedRows(1);
  BLMGrid->SetFixedCols(1);
  for (int k = 0; k < 16; ++k) {
    BLMGrid->SetCell(k + 1, 0, QString::number(BLMColumnAxis[k]));
    BLMGrid->SetCell(0, k + 1, QString::number(BLMRowAxis[k]));
  }
  Panel1 = AddBottomPanel(43, BLMGrid);
  bSave = AddButton(Panel1, QStringLiteral("Сохранить"), QStyle::SP_DialogSaveButton, QRect(384, 8, 95, 29));
  bClose = AddButton(Panel1, QStringLiteral("Закрыть"), QStyle::SP_DialogCloseButton, QRect(488, 8, 95, 29));
  connect(bSave, &QPushButton::clicked, this, &TFormBLM::bSaveClick);
  connect(bClose, &QPushButton::clicked, this, &QWidget::close);
  move(15, 30);
}

void TFormBLM::ShowBank(int bankNumber, const TBLMCells& cells) {
  setWindowTitle(QStringLiteral("Память обучения, банк %1").arg(bankNumber));
  cells_ = cells;
  // Cells run row by row, shifted by one past the captions: n = 35 goes to column 4, row 3.
  for (int n = 0; n < 256; ++n) BLMGrid->SetCell(n % 16 + 1, n / 16 + 1, cells_[n]);
}

void TFormBLM::bSaveClick() {
  Guarded([this] {
    const QString fileName = Dialogs().GetSaveFileName(this, kSaveFilter, QStringLiteral("txt"));
    // An empty name means the dialog was cancelled, and nothing is written.
    if (fileName.isEmpty()) return;
    // Written beside the old file and renamed over it only when complete, so that a
    // failed save leaves an existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) throw CreateFileError(fileName, FailedFileErrno(fileName));
    QStringEncoder toAnsi("windows-1251");
    const QByteArray bytes = toAnsi(BLMTableText(cells_));
    // Flushed apart: commit() would rename a file whose last write failed.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
      throw CreateFileError(fileName, FailedFileErrno(fileName));
  });
}

}  // namespace qv
