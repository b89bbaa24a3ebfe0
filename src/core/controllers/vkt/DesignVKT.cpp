// The window design of the Январь-5.1 VKT window.
#include "core/IdentProfile.h"
#include "core/WindowDesign.h"

namespace qv {

TDiagWindowDesign DesignVKT() {
  // ResetPauseMs isn't assigned below, so the default of TDiagWindowDesign applies, whereas the
  // Bosch designs set 1000.
  TDiagWindowDesign d;
  d.Caption = QStringLiteral("Диагностика - Январь-5.1 (инженерная версия Velmor-Software)");
  d.ClientSize = QSize(769, 483);
  d.AdcPanelHeight = 28;
  d.OwnMenuItems = OwnEval | OwnComplect | OwnImmoStatus | OwnLearn | OwnMisfire;
  d.ResetQuestion = QStringLiteral("Вы уверены, что хотите произвести сброс ЭБУ?");
  // Points to a static profile, so it outlives this local.
  d.Ident = &IdentProfileVKT();
  return d;
}

}  // namespace qv
