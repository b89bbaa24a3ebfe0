#pragma once
// The diagnostic window of one controller type: its profile, its design and what it
// does differently from the shared design.

#include <cstdint>

#include "diag/DiagForm.h"

namespace qv {

class TFormDiagMP7E2 : public TDiagForm {
 public:
  explicit TFormDiagMP7E2(QWidget* parent = nullptr);
};

// The open window of this type, from before its creation steps until it is destroyed.
extern TFormDiagMP7E2* FormDiagMP7E2;

}  // namespace qv
