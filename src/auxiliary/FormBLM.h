#pragma once
// The learning memory of one bank as a 16 x 16 table under its two axes, and its
// saving as tab-separated text.

#include <array>
#include <cstdint>

#include "auxiliary/ChildWindow.h"

namespace qv {

class TStringGrid;

// The image of one learning-memory bank: byte n belongs to row n div 16 and column
// n mod 16 of the table.
using TBLMBank = std::array<uint8_t, 256>;

// The column axis (row 0 of the table) and the row axis (column 0).
inline constexpr std::array<uint16_t, 16> BLMColumnAxis = {
    600, 720, 840, 990, 1170, 1380, 1650, 1950, 2310, 2730, 3210, 3840, 4530, 5370, 6360, 7500};
inline constexpr std::array<uint16_t, 16> BLMRowAxis = {
    30, 58, 86, 114, 142, 170, 198, 226, 254, 282, 310, 338, 366, 394, 422, 450};

// The correction of a bank byte, (byte - 128) / 256, at two significant digits and
// three decimals: 0xC8 gives 0.280.
QString BLMCellText(uint8_t value);

class TFormBLM : public TChildWindow {
  Q_OBJECT

 public:
  TFormBLM(QWidget* parent, int32_t& parentTag);

  // Shows `bank` as the bank numbered `bankNumber` (1 or 2), in place.
  void ShowBank(int bankNumber, const TBLMBank& bank);

  TStringGrid* BLMGrid = nullptr;
  QFrame* Panel1 = nullptr;
  QPushButton* bSave = nullptr;   // "Сохранить"
  QPushButton* bClose = nullptr;  // "Закрыть"

 private:
  void bSaveClick();
  QString TableText() const;
};

}  // namespace qv
