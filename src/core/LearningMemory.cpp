/*
 * Turns a bank of correction bytes into cell texts, then lays those out as a tab-separated table.
 * Both steps keep the byte order, so a cell's index alone fixes its row and column.
 */
#include "core/LearningMemory.h"

#include "graph/NumberFormat.h"

namespace qv {

QString BLMCellText(uint8_t value) { return FormatFixed((value - 128) / 256.0, 2, 3); }

TBLMCells DecodeBLMBank(const TBLMBank& bank) {
  TBLMCells cells;
  for (size_t n = 0; n < bank.size(); ++n) cells[n] = BLMCellText(bank[n]);
  return cells;
}

QString BLMTableText(const TBLMCells& cells) {
  QString text = QStringLiteral("###\t");
  for (uint16_t v : BLMColumnAxis) text += QString::number(v) + u'\t';
  text += QStringLiteral("\r\n");
  for (size_t i = 0; i < BLMRowAxis.size(); ++i) {
    text += QString::number(BLMRowAxis[i]) + u'\t';
    // Cells are stored row by row: row 2, column 3 is cell 2 * 16 + 3 = 35.
    for (size_t j = 0; j < BLMColumnAxis.size(); ++j) text += cells[i * BLMColumnAxis.size() + j] + u'\t';
    text += QStringLiteral("\r\n");
  }
  return text;
}

}  // namespace qv
