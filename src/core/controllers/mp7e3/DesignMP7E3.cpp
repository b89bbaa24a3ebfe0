// The window design of the Bosch MP7.0 EURO-3 window.
#include "core/IdentProfile.h"
#include "core/WindowDesign.h"

namespace qv {

TDiagWindowDesign DesignMP7E3() {
  TDiagWindowDesign d;
  d.Caption = QStringLiteral("Диагностика - Bosch MP7.0 EURO-3");
  d.ClientSize = QSize(769, 483);
  d.AdcPanelHeight = 48;
  d.OwnMenuItems = OwnECUInit;
  d.ResetQuestion = QStringLiteral("Вы уверены, что хотите произвести сброс ЭБУ (как по включению)?");
  d.ResetPauseMs = 1000;
  d.Ident = &IdentProfileMP7E3();
  return d;
}

}  // namespace qv
