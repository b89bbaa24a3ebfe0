#include "diag/DiagMP7E3.h"

#include "core/IdentProfile.h"

namespace qv {

TFormDiagMP7E3* FormDiagMP7E3 = nullptr;

namespace {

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

}  // namespace

TFormDiagMP7E3::TFormDiagMP7E3(QWidget* parent) : TDiagForm(ProfileMP7E3(), LinkProfileMP7E3(), DesignMP7E3(), parent) {}

}  // namespace qv
