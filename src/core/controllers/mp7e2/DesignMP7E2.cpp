// The window design of the Bosch MP7.0 EURO-2 window.
#include "core/IdentProfile.h"
#include "core/WindowDesign.h"

namespace qv {

TDiagWindowDesign DesignMP7E2() {
  TDiagWindowDesign d;
  d.Caption = QStringLiteral("Диагностика - Bosch MP7.0 EURO-2");
  d.ClientSize = QSize(769, 483);
  d.AdcPanelHeight = 28;
  d.OwnMenuItems = OwnECUInit;
  d.ResetQuestion = QStringLiteral("Вы уверены, что хотите произвести сброс ЭБУ (как по включению)?");
  d.ResetPauseMs = 1000;
  d.Ident = &IdentProfileMP7E2();
  return d;
}

}  // namespace qv
