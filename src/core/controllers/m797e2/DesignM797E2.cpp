// The window design of the Bosch M7.9.7 EURO-2 window.
#include "core/IdentProfile.h"
#include "core/WindowDesign.h"

namespace qv {

TDiagWindowDesign DesignM797E2() {
  TDiagWindowDesign d;
  d.Caption = QStringLiteral("Диагностика - Bosch M7.9.7 EURO-2");
  d.ClientSize = QSize(808, 483);
  d.AdcPanelHeight = 28;
  d.OwnMenuItems = OwnECUInit | OwnImmoStatus;
  d.ResetQuestion = QStringLiteral("Вы уверены, что хотите произвести сброс ЭБУ (как по включению)?");
  d.ResetPauseMs = 1000;
  d.Ident = &IdentProfileM797E2();
  return d;
}

}  // namespace qv
