#pragma once
// The misfire-detection statistics of the controller, from its data record 0x04.

#include <cstdint>
#include <span>

#include "auxiliary/ChildWindow.h"

namespace qv {

class TStringGrid;

// "ДА" when `flag` is true, else "НЕТ".
QString YesNoText(bool flag);

class TFormMSF : public TChildWindow {
  Q_OBJECT

 public:
  TFormMSF(QWidget* parent, int32_t& parentTag);

  // Fills the value column from the positive response to [21 04], service identifier
  // first. A row whose bytes lie beyond the response is left empty.
  void ShowData(std::span<const uint8_t> response);

  TStringGrid* Grid = nullptr;
  QFrame* Panel1 = nullptr;
  QPushButton* bClose = nullptr;  // "Закрыть"
};

}  // namespace qv
