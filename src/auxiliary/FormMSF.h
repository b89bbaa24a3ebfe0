#pragma once
// The misfire-detection statistics of the controller, as decoded from its data record 0x04.

#include <cstdint>

#include "auxiliary/ChildWindow.h"
#include "core/Misfire.h"

namespace qv {

class TStringGrid;

class TFormMSF : public TChildWindow {
  Q_OBJECT

 public:
  TFormMSF(QWidget* parent, int32_t& parentTag);

  // Fills the value column, beside each row's label.
  void ShowData(const TMisfireRows& rows);

  TStringGrid* Grid = nullptr;
  QFrame* Panel1 = nullptr;
  QPushButton* bClose = nullptr;  // "Закрыть"
};

}  // namespace qv
