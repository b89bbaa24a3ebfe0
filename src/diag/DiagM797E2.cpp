#include "diag/DiagM797E2.h"

#include "core/IdentProfile.h"

namespace qv {

TFormDiagM797E2* FormDiagM797E2 = nullptr;

namespace {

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

}  // namespace

TFormDiagM797E2::TFormDiagM797E2(QWidget* parent) : TDiagForm(ProfileM797E2(), LinkProfileM797E2(), DesignM797E2(), parent) {}

}  // namespace qv
