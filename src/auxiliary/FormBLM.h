#pragma once
// The learning memory of one bank as a 16 x 16 table under its two axes, and its
// saving as tab-separated text.

#include <cstdint>

#include "auxiliary/ChildWindow.h"
#include "core/LearningMemory.h"

namespace qv {

class TStringGrid;

class TFormBLM : public TChildWindow {
  Q_OBJECT

 public:
  TFormBLM(QWidget* parent, int32_t& parentTag);

  // Shows the decoded bank numbered `bankNumber` (1 or 2), in place.
  void ShowBank(int bankNumber, const TBLMCells& cells);

  TStringGrid* BLMGrid = nullptr;
  QFrame* Panel1 = nullptr;
  QPushButton* bSave = nullptr;   // "Сохранить"
  QPushButton* bClose = nullptr;  // "Закрыть"

 private:
  void bSaveClick();

  TBLMCells cells_;  // what the table shows, and so what it saves
};

}  // namespace qv
