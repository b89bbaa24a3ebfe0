#include "diag/DiagMP7E2.h"

#include "core/IdentProfile.h"

namespace qv {

TFormDiagMP7E2* FormDiagMP7E2 = nullptr;

namespace {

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

}  // namespace

TFormDiagMP7E2::TFormDiagMP7E2(QWidget* parent) : TDiagForm(ProfileMP7E2(), LinkProfileMP7E2(), DesignMP7E2(), parent) {}

}  // namespace qv
