#include "auxiliary/FormMSF.h"

#include <QPushButton>

#include "auxiliary/StringGrid.h"
#include "core/DiagConst.h"
#include "graph/NumberFormat.h"

namespace qv {

namespace {

constexpr int kRows = 19;
constexpr size_t kFlagsByte = 26;

const char16_t* const kLabels[kRows] = {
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

// The value text of one 16-bit little-endian field.
using TFieldText = QString (*)(uint16_t raw);

QString Adaptation(uint16_t raw) { return FormatFixed(raw * 2.384196185E-7, 9, 6); }
QString Halved(uint16_t raw) { return QString::number(raw >> 1); }
QString RangeAdaptation(uint16_t raw) { return FormatFixed(raw / 32768.0, 9, 4); }
QString Counter(uint16_t raw) { return QString::number(raw); }

// Rows 0 to 11 in order; the cylinder counters come as 2, 4, 3, 1.
const TFieldText kWordRows[12] = {Adaptation,
                                  Halved,
                                  Halved,
                                  Halved,
                                  RangeAdaptation,
                                  RangeAdaptation,
                                  RangeAdaptation,
                                  RangeAdaptation,
                                  Counter,
                                  Counter,
                                  Counter,
                                  Counter};
// Rows 12 to 18: a clear bit reads "ДА"; bit 6 is not shown.
constexpr uint8_t kFlagMasks[7] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x80};

}  // namespace

QString YesNoText(bool flag) { return flag ? QStringLiteral("ДА") : QStringLiteral("НЕТ"); }

TFormMSF::TFormMSF(QWidget* parent, int32_t& parentTag) : TChildWindow(parent, parentTag, TagMSFOpen, QSize(492, 426)) {
  setWindowTitle(QStringLiteral("Диагностика пропусков воспламенения"));
  Grid = new TStringGrid;
  Grid->SetColCount(2);
  Grid->SetRowCount(kRows);
  Grid->SetDefaultRowHeight(18);
  Grid->SetColWidth(0, 393);
  Grid->SetColWidth(1, 89);
  Grid->SetFixedRows(0);
  Grid->SetFixedCols(0);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  for (int r = 0; r < kRows; ++r) Grid->SetCell(0, r, QString::fromUtf16(kLabels[r]));
  Panel1 = AddBottomPanel(42, Grid);
  bClose = AddButton(Panel1, QStringLiteral("Закрыть"), QStyle::SP_DialogCloseButton, QRect(392, 8, 95, 29));
  SetDefaultButton(bClose);
  connect(bClose, &QPushButton::clicked, this, &QWidget::close);
  move(25, 55);
}

void TFormMSF::ShowData(std::span<const uint8_t> response) {
  // A short record must not show what an older one left behind its end.
  for (int row = 0; row < 12; ++row) {
    const size_t at = 2 + 2 * size_t(row);
    const bool held = at + 1 < response.size();
    Grid->SetCell(1, row, held ? kWordRows[row](uint16_t(response[at] | response[at + 1] << 8)) : QString());
  }
  const bool flagsHeld = kFlagsByte < response.size();
  for (int k = 0; k < 7; ++k)
    Grid->SetCell(1, 12 + k, flagsHeld ? YesNoText((response[kFlagsByte] & kFlagMasks[k]) == 0) : QString());
}

}  // namespace qv
