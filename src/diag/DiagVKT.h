#pragma once
// The diagnostic window of one controller type.

#include "diag/DiagForm.h"

namespace qv {

class TFormDiagVKT : public TDiagForm {
 public:
  explicit TFormDiagVKT(QWidget* parent = nullptr);
};

// The open window of this type, from before its creation steps until it is destroyed.
extern TFormDiagVKT* FormDiagVKT;

}  // namespace qv
