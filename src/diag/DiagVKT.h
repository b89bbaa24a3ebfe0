#pragma once
// The diagnostic window of one controller type: its profile, its design and what it
// does differently from the shared design.

#include <cstdint>

#include "diag/DiagForm.h"

class QTimer;

namespace qv {

class TFormDiagVKT : public TDiagForm {
 public:
  explicit TFormDiagVKT(QWidget* parent = nullptr);

  // The CO-control probe result and the self-closing message.
  bool TimedMsgShown = false;
  bool CoSupported = false;
  QWidget* TimedMsgForm = nullptr;
  QTimer* TimedMsgTimer = nullptr;
  int32_t TimedMsgTime = 0;

  void FormShow() override;

 protected:
  void FormCreate() override;
};

// The open window of this type, from before its creation steps until it is destroyed.
extern TFormDiagVKT* FormDiagVKT;

}  // namespace qv
